/*
 * Gives each sound test a folder of generated wav files and makes it the content root before the
 * engine starts. TearDown goes the other way: the engine ends first, then the earlier root returns
 * and the folder is removed. The manager is left to be made on first use, so a test can still look
 * at the state before it exists.
 */
#pragma once
// An engine with fresh in-memory settings and a content root holding a few small sounds.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/engine.h"
#include "engine/resources/resources.h"
#include "engine/store/settings.h"

class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name are part of the folder, so two different tests don't write to the
        // same one.
        root_ = std::filesystem::temp_directory_path() /
                (std::string("sounds_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::create_directories(root_ / "Sounds");
        for (const char* name : {"menuTheme", "confirmMenu", "missnote1", "se_bt", "se_bt_ok"})
            WriteSound(name, 2.0f);
        previousRoot_ = eng::ContentRoot();
        eng::SetContentRoot(root_);
        eng::SetSettings(nullptr);
        engine_ = std::make_unique<eng::Engine>();
    }
    void TearDown() override {
        engine_.reset();
        eng::SetContentRoot(previousRoot_);
        eng::SetSettings(nullptr);
        std::filesystem::remove_all(root_);
    }

    void WriteSound(const std::string& name, float seconds) {
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        const auto path = root_ / "Sounds" / (name + ".wav");
        SNDFILE* f = sf_open(path.string().c_str(), SFM_WRITE, &info);
        // A failed ASSERT leaves this helper but not the calling test.
        ASSERT_NE(f, nullptr);
        std::vector<float> pcm(static_cast<size_t>(seconds * 48000), 0.25f);
        sf_writef_float(f, pcm.data(), static_cast<sf_count_t>(pcm.size()));
        sf_close(f);
    }
    static eng::AudioClipPtr Clip(const char* name, float seconds) {
        return eng::AudioClip::FromPcm(
            name, std::vector<float>(static_cast<size_t>(seconds * 48000), 0.25f), 1, 48000);
    }
    AudioManager2& Manager() { return *AudioManager2::Instance(); }
    // Counting goes through Manager(), so it creates the manager if there is none yet.
    int PlayingEffects() {
        int n = 0;
        for (auto* s : Manager().audioSourcesSFX()) n += s->isPlaying() ? 1 : 0;
        return n;
    }

    std::filesystem::path root_;
    std::filesystem::path previousRoot_;
    std::unique_ptr<eng::Engine> engine_;
};
