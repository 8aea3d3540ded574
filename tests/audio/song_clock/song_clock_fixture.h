#pragma once
// A play scene in miniature: a stand-in play session that carries the stage's charts and
// clips and listens for the audio being ready, and the song clock with its player on one
// object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/music_controller.h"
#include "audio/music_player.h"
#include "catalogue/song.h"
#include "core/game_constants.h"
#include "engine/audio/audio_clip.h"
#include "engine/engine.h"
#include "engine/store/settings.h"
#include "engine/time/time.h"

namespace song_clock_test {

class FakeSession : public eng::Component {
public:
    // Starts as the play session does when the clock reports the audio ready (mode 1).
    void Follow(MusicController& clock) {
        ready = clock.onAudioReady.Connect([this] {
            startModes.push_back(1);
            startFrames.push_back(eng::Time::frameCount());
            if (toldOutside) ++*toldOutside;
        });
    }
    const std::vector<std::string>* StageCharts() const {
        return charts.empty() ? nullptr : &charts;
    }

    std::vector<std::string> charts;
    StageMusic music;
    std::vector<int> startModes;
    std::vector<long long> startFrames;
    int* toldOutside = nullptr;  // outlives the session, for tests that destroy it
    eng::Connection ready;
};

// Section start times per group, groups per segment.
using ChartShape = std::vector<std::vector<std::vector<float>>>;

inline std::string ChartText(int bpm, int numNote, const ChartShape& segments) {
    std::string s = "{\"bpm\": " + std::to_string(bpm) + ", \"num_note\": " +
                    std::to_string(numNote) + ", \"track_1\": [";
    int num = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        s += i ? ", " : "";
        s += "{\"speed\": 1, \"notes\": [";
        for (size_t g = 0; g < segments[i].size(); ++g) {
            s += g ? ", " : "";
            s += "[";
            for (size_t k = 0; k < segments[i][g].size(); ++k) {
                const std::string t = std::to_string(segments[i][g][k]);
                s += k ? ", " : "";
                s += "{\"num\": " + std::to_string(++num) +
                     ", \"note_id\": 1, \"mustHitSection\": true, \"start_time\": " + t +
                     ", \"notes\": [{\"note_id\": 1, \"start_time\": " + t + "}]}";
            }
            s += "]";
        }
        s += "]}";
    }
    return s + "]}";
}

// Silence at a rate where one 1/60 s frame is a whole number of clip frames.
inline eng::AudioClipPtr Silence(float seconds, int rate = 48000) {
    return eng::AudioClip::FromPcm(
        "song", std::vector<float>(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f),
        1, rate);
}

inline std::shared_ptr<Song> MakeSong(bool hasVocal = false) {
    auto song = std::make_shared<Song>();
    song->id = "fixture-song";
    song->hasVocal = hasVocal;
    return song;
}

class SongClockTest : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        GameConstants::ResetToDefaults();
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        engine_ = std::make_unique<eng::Engine>();
        session_ = eng::CreateObject("GameController")->AddComponent<FakeSession>();
        auto* go = eng::CreateObject("Music");
        player_ = go->AddComponent<MusicPlayer>();
        clock_ = go->AddComponent<MusicController>();
        clock_->noteSpeed = 10.0f;
        session_->Follow(*clock_);
    }
    void TearDown() override {
        engine_.reset();
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
    }

    // The stage holds the same chart for every difficulty.
    void Init(const std::string& chart, DifficultMode mode = DifficultMode::normal,
              std::shared_ptr<Song> song = MakeSong()) {
        session_->charts = {chart, chart, chart};
        song_ = song;
        clock_->Init(song, mode, session_->StageCharts());
    }
    // Loads the stage's clip and runs frames until the clock reports it ready.
    void LoadStageClip(eng::AudioClipPtr clip) {
        session_->music.musicInst = std::move(clip);
        clock_->LoadMusic(song_, session_->music);
        ASSERT_TRUE(engine_->RunUntil([&] { return clock_->CanStartGame(); }, kDt, 10));
    }
    void Frame() { engine_->Frame(kDt); }

    std::unique_ptr<eng::Engine> engine_;
    FakeSession* session_ = nullptr;
    MusicPlayer* player_ = nullptr;
    MusicController* clock_ = nullptr;
    std::shared_ptr<Song> song_;
};

}  // namespace song_clock_test
