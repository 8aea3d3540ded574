#pragma once
// A play session run headless: a fresh engine with the built-in catalogue and content, the
// level choice made, and the play scene "Game" loaded and started. Tests (and benchmarks)
// then drive frames and read the controller, the song clock and the notes.
//
//   play_test::PlaySession s({.songId = "tutorial", .timeMoving = 1.25f});
//   // here the song's audio is decoded; the next frame hands it to the song clock
//   ASSERT_TRUE(s.RunUntilPlaying());
//   s.RunUntil([&] { return s.gc().gameState() == GameState::PRE_GAME_OVER; });
//
// No gtest here, so benchmarks can use it too.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/dialog.h"
#include "audio/music_controller.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/player_keys.h"
#include "core/string_utils.h"
#include "engine/audio/audio_decode.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/render/camera.h"
#include "engine/store/settings.h"
#include "engine/time/time.h"
#include "engine/time/jobs.h"
#include "frontend/ui_components.h"
#include "play/notes/box_base.h"
#include "play/session/game_controller.h"
#include "play/hud/game_ui.h"
#include "play/session/play_scene.h"
#include "play/cutscenes/tutorial_controller.h"
#include "support/current_play.h"

namespace play_test {

inline constexpr float kDt = 1.0f / 60.0f;

struct PlaySetup {
    std::string songId = "tutorial";
    DifficultMode difficulty = DifficultMode::normal;
    bool testMode = true;
    float noteDelayMs = 0.0f;          // the stored note delay (player_keys::kTimeNoteDelay)
    // A note's travel time, set through the base note speed DBSPEED before the session starts
    // (chartSpeedOffset: the speed_offset of the chart played).
    std::optional<float> timeMoving = std::nullopt;
    float chartSpeedOffset = 0.0f;
    int screenWidth = 720;             // the play camera's screen
    int screenHeight = 1280;
    // A chart and a silent clip of this length carried by the stage, in place of the song's
    // own chart and audio (see ChartText).
    std::string stageChart = "";
    float stageClipSeconds = 0.0f;
    // Runs after the scene's objects exist and before any of them starts: a test may give the
    // stage its own chart (MapData::noteDatas) and clip (MapData::musicInst) here.
    std::function<void(GameController&)> beforeStart = nullptr;
    // The tutorial song's stops are answered as autoplay answers them, every 20 frames (its
    // boxes read through, the notes under its hands tapped); off, they wait for the test.
    bool readTutorialBoxes = true;
    // Each frame taps the open cut-scene dialogue boxes whose line has typed in, as autoplay
    // does, so a song with cut-scenes plays on.
    bool readCutScenes = true;
};

// One chart entry; each entry is a group of its own unless `withPrevious` puts it in the
// group of the entry before it.
struct Entry {
    float start = 0.0f;
    int noteId = 0;
    bool mustHit = true;
    float length = 0.0f;
    bool withPrevious = false;
    bool noRecords = false;  // an empty "notes" list
};

// A chart text of one segment holding the entries; num_note defaults to their count.
inline std::string ChartText(const std::vector<Entry>& entries, int bpm = 120, int numNote = -1,
                             float speedOffset = 0.0f) {
    std::string s = "{\"bpm\": " + std::to_string(bpm) + ", \"speed_offset\": " +
                    StringUtils::ToText(speedOffset) + ", \"num_note\": " +
                    std::to_string(numNote < 0 ? static_cast<int>(entries.size()) : numNote) +
                    ", \"track_1\": [{\"speed\": 1, \"notes\": [";
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (i == 0) s += "[";
        else s += e.withPrevious ? ", " : "], [";
        const std::string t = StringUtils::ToText(e.start);
        s += "{\"num\": " + std::to_string(i + 1) + ", \"note_id\": " + std::to_string(e.noteId) +
             ", \"mustHitSection\": " + (e.mustHit ? "true" : "false") + ", \"start_time\": " + t +
             ", \"length\": " + StringUtils::ToText(e.length) + ", \"notes\": [";
        if (!e.noRecords) s += "{\"note_id\": " + std::to_string(e.noteId) + ", \"start_time\": " + t + "}";
        s += "]}";
    }
    if (!entries.empty()) s += "]";
    return s + "]}]}";
}

// Silence at a rate where a 1/60 s frame is a whole number of clip frames.
inline eng::AudioClipPtr Silence(float seconds, int rate = 48000) {
    return eng::AudioClip::FromPcm(
        "silence", std::vector<float>(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f),
        1, rate);
}

class PlaySession {
public:
    explicit PlaySession(PlaySetup setup = {}) : setup_(std::move(setup)) {
        GameConstants::ResetToDefaults();
        GameConstants::TEST_MODE = setup_.testMode;
        GameController::notDie = false;
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        player_keys::kTimeNoteDelay.Set(setup_.noteDelayMs);
        engine_ = std::make_unique<eng::Engine>();

        auto songs = LoadSongData("Catalogue/main");
        levels_ = eng::CreateObject("LevelController")
                      ->AddComponent<LevelController>(
                          songs ? std::make_shared<SongData>(std::move(*songs)) : nullptr);
        // Free play lists only what is open; a locked song is picked by its id.
        if (!levels_->StartGame(GameMode::FreePlay, setup_.songId, false))
            levels_->SelectSongById(setup_.songId);
        levels_->gameDifficultMode = setup_.difficulty;

        RegisterFrontendUiComponents();  // as the program does: the panels' entrance motion
        RegisterPlayScene();

        RegisterDialogReaders();
        eng::SceneManager::LoadScene(kPlaySceneName);
        Frame();  // the scene is built at the end of this frame
        GameController* c = play_test::CurrentPlay();
        if (!c) return;
        if (eng::Camera* cam = c->mainCamera.Get()) {
            cam->pixelWidth = setup_.screenWidth;
            cam->pixelHeight = setup_.screenHeight;
        }
        if (MapData* stage = c->mapData.Get()) {
            if (!setup_.stageChart.empty())
                stage->noteDatas = {setup_.stageChart, setup_.stageChart, setup_.stageChart};
            if (setup_.stageClipSeconds > 0.0f) stage->musicInst = Silence(setup_.stageClipSeconds);
        }
        if (setup_.timeMoving) SetTimeMoving(*c, *setup_.timeMoving);
        if (setup_.beforeStart) setup_.beforeStart(*c);
        Frame();  // Start: the stage, the song clock, the audio load begins
        // The decodes run on worker threads; once they are over, the next frame hands the
        // audio to the song clock, whatever the machine's speed.
        eng::JoinJobs();
    }

    ~PlaySession() {
        engine_.reset();
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
        GameController::notDie = false;
    }

    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    eng::Engine& engine() { return *engine_; }
    GameController& gc() const { return *play_test::CurrentPlay(); }
    bool ok() const { return play_test::CurrentPlay() != nullptr; }
    MusicController& clock() const { return *gc().musicController.Get(); }
    LevelController& levels() const { return *levels_; }

    void Frame(float dt = kDt) {
        if (GameController* c = setup_.readCutScenes ? play_test::CurrentPlay() : nullptr) c->cutScenes().AnswerCutScenes();
        engine_->Frame(dt);
        if (!setup_.readTutorialBoxes || eng::Time::frameCount() % 20 != 0) return;
        if (GameController* c = play_test::CurrentPlay())
            if (TutorialController* t = c->tutorial.Get()) t->Answer();
    }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000, float dt = kDt) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame(dt);
        }
        return done();
    }
    // Until the countdown has let play run (the song's audio loaded first).
    bool RunUntilPlaying(int maxFrames = 2000) {
        return RunUntil([this] { return gc().gameState() == GameState::PLAYING; }, maxFrames);
    }
    bool RunUntilSongStarted(int maxFrames = 2000) {
        return RunUntil([this] { return gc().motion().IsSongStarted(); }, maxFrames);
    }

    float SongPosition() const { return clock().GetCurrentTimePlay(); }

    // The notes in use, short pool first.
    std::vector<BoxBase*> Notes() const {
        std::vector<BoxBase*> out;
        for (ObjectPool* pool : {&gc().boxSquarePool, &gc().boxSquareLongPool})
            for (const auto& ref : pool->activeObjects())
                if (eng::GameObject* obj = ref.Get())
                    if (BoxBase* box = obj->GetComponent<BoxBase>()) out.push_back(box);
        return out;
    }

    // The chart's sections in the order they are spawned: boxID k is entry k - 1.
    std::vector<const ChartSection*> ChartSections() const {
        std::vector<const ChartSection*> out;
        for (const auto& segment : clock().levelData().segments)
            for (const auto& group : segment.notes)
                for (const auto& section : group) out.push_back(&section);
        return out;
    }

private:
    // The speed that gives this travel time over the stage's distance, as the stage set-up will
    // measure it after fitting the camera.
    void SetTimeMoving(GameController& c, float seconds) {
        eng::Camera* cam = c.mainCamera.Get();
        eng::GameObject* anchor = c.defaulBoxPos.empty() ? nullptr : c.defaulBoxPos.front().Get();
        if (!cam || !anchor || !(seconds > 0.0f)) return;
        const float fitted = 3.2f / std::min(cam->aspect(), GameConstants::MAX_CAMERA_ASPECT);
        const float r = fitted / cam->orthographicSize;
        const float distance = anchor->transform().position().y - GameConstants::LINEPOSY * r;
        std::shared_ptr<Song> song = levels_->GetCurrentSong();
        const float multiple = song ? song->GetSpeedMultiple(setup_.difficulty) : 1.0f;
        GameConstants::DBSPEED = distance / seconds / (multiple * levels_->GetBoostSpeedRate()) -
                                 setup_.chartSpeedOffset;
    }

    PlaySetup setup_;
    std::unique_ptr<eng::Engine> engine_;
    LevelController* levels_ = nullptr;
};

}  // namespace play_test
