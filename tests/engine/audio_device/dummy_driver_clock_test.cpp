// Under SDL's dummy audio driver (every headless machine) song positions still follow the wall
// clock, however far the driver's own timer runs off: play that reads positions stays in time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_test_clips.h"
#include "engine/audio/audio_device.h"
#include "engine/desktop/sdl_audio_device.h"
#include "engine/engine.h"

namespace {

TEST(DummyDriverClock, APlayingVoiceAdvancesWithTheWallClock) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Engine engine(eng::EngineConfig{.headless = false});
    std::string error;
    // 256 frames: the driver's timer alone would run about 4 % fast here.
    auto device = eng::SdlAudioDevice::Open(eng::Audio(), 48000, 256, &error);
    ASSERT_TRUE(device) << error;
    eng::SetAudioDevice(std::move(device));
    eng::Mixer& mixer = eng::Audio();
    const eng::Mixer::VoiceId voice = mixer.CreateVoice();
    mixer.SetClip(voice, audio_test::Constant(0.1f, 48000 * 20));
    // Wait for the device to run, so the start is measured from a moving position.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer.renderedFrames() == 0 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    mixer.Play(voice);
    const auto start = std::chrono::steady_clock::now();
    const double startPos = mixer.PositionSeconds(voice);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double played = mixer.PositionSeconds(voice) - startPos;
    // Off by at most a few buffers of scheduling, not by a share of the time.
    EXPECT_NEAR(played, wall, 0.04);
}

}  // namespace
