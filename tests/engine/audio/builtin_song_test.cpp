// A shipped song's two tracks through the whole path: decoded on a worker, handed over on the
// main thread, played together on the null device.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_decode.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/time/jobs.h"

namespace {

TEST(BuiltinSong, TracksDecodeToTheirExactLengthAndPlayAlignedWithTheClock) {
    const std::filesystem::path dir = std::filesystem::path(GAME_BUILT_CONTENT_DIR) / "MusicData";
    const auto inst = dir / "dex-orion_gravity-well_Inst.mp3";
    const auto voices = dir / "dex-orion_gravity-well_Voices.mp3";
    // The build makes the content before any test program, so its absence is a fault.
    ASSERT_TRUE(std::filesystem::exists(inst) && std::filesystem::exists(voices))
        << "built-in content missing under " << dir;

    eng::Engine engine;
    auto a = eng::DecodeAudioFileAsync(inst);
    auto b = eng::DecodeAudioFileAsync(voices);
    eng::JoinJobs();
    engine.Frame(1.0f / 60);
    ASSERT_TRUE(a->isDone() && b->isDone());
    ASSERT_TRUE(a->result().ok()) << a->result().error;
    ASSERT_TRUE(b->result().ok()) << b->result().error;

    auto* instSource = eng::CreateObject("inst")->AddComponent<eng::AudioSource>();
    auto* voiceSource = eng::CreateObject("voices")->AddComponent<eng::AudioSource>();
    instSource->SetClip(a->result().clip);
    voiceSource->SetClip(b->result().clip);
    const auto& clip = *instSource->clip();
    EXPECT_EQ(clip.sampleRate(), 48000);
    EXPECT_DOUBLE_EQ(clip.lengthSeconds(), static_cast<double>(clip.frames()) / 48000.0);
    EXPECT_GT(clip.length(), 10.0f);

    eng::AudioSource::PlayTogether({instSource, voiceSource});
    for (int frame = 1; frame <= 300; ++frame) {
        engine.Frame(1.0f / 60);
        ASSERT_EQ(instSource->timeSamples(), frame * 800);
        ASSERT_EQ(voiceSource->timeSamples(), instSource->timeSamples());
    }
    EXPECT_NEAR(instSource->time(), 5.0f, 1e-5f);
    eng::AudioSource::SetTimeTogether({instSource, voiceSource}, clip.length());
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(instSource->isPlaying());
    EXPECT_EQ(instSource->time(), clip.length());
}

}  // namespace
