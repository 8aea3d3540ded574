#pragma once
// A play session run headless: a fresh engine with the built-in catalogue and content, the
// level choice made, and the play scene "Game" loaded and started. Tests (and benchmarks)
// then drive frames and read the controller, the song clock and the notes.
//
//   play_test::PlaySession s({.songId = "tutorial", .timeMoving = 1.25f});
//   // here the song's audio is decoded; the next frame hands it to the song clock
//   ASSERT_TRUE(s.RunUntilPlaying());
//   s.RunUntil([&] { return s.gc().gameState == GameState::PRE_GAME_OVER; });
//
// No gtest here, so benchmarks can use it too.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/music_controller.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/player_keys.h"
#include "engine/audio/audio_decode.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/render/camera.h"
#include "engine/store/settings.h"
#include "engine/time/time.h"
#include "play/box_base.h"
#include "play/game_controller.h"
#include "play/play_scene.h"

namespace play_test {

inline constexpr float kDt = 1.0f / 60.0f;

struct PlaySetup {
    std::string songId = "tutorial";
    DifficultMode difficulty = DifficultMode::normal;
    bool testMode = true;
    float noteDelayMs = 0.0f;          // the stored "timeNoteDelay"
    std::optional<float> timeMoving;   // a note's travel time, set through the note speed
    int screenWidth = 720;             // the play camera's screen
    int screenHeight = 1280;
    // Runs after the scene's objects exist and before any of them starts: a test may give the
    // stage its own chart (MapData::noteDatas) and clip (MapData::musicInst) here.
    std::function<void(GameController&)> beforeStart = nullptr;
};

class PlaySession {
public:
    explicit PlaySession(PlaySetup setup = {}) : setup_(std::move(setup)) {
        GameConstants::ResetToDefaults();
        GameConstants::TEST_MODE = setup_.testMode;
        GameController::notDie = false;
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        eng::Settings().SetFloat(player_keys::kTimeNoteDelay, setup_.noteDelayMs);
        engine_ = std::make_unique<eng::Engine>();

        auto songs = LoadSongData("Catalogue/main");
        levels_ = eng::CreateObject("LevelController")
                      ->AddComponent<LevelController>(
                          songs ? std::make_shared<SongData>(std::move(*songs)) : nullptr);
        levels_->StartGame(GameMode::FreePlay, setup_.songId, false);
        levels_->gameDifficultMode = setup_.difficulty;

        RegisterPlayScene();
        eng::SceneManager::LoadScene(kPlaySceneName);
        Frame();  // the scene is built at the end of this frame
        GameController* c = GameController::THIS.Get();
        if (!c) return;
        if (eng::Camera* cam = c->mainCamera.Get()) {
            cam->pixelWidth = setup_.screenWidth;
            cam->pixelHeight = setup_.screenHeight;
        }
        if (setup_.beforeStart) setup_.beforeStart(*c);
        Frame();  // Start: the stage, the song clock, the audio load begins
        // The decodes run on worker threads; once they are over, the next frame hands the
        // audio to the song clock, whatever the machine's speed.
        eng::detail::WaitForDecodeWorkers();
        if (setup_.timeMoving && c->distanceMoving > 0.0f)
            c->ChangeSpeed(c->distanceMoving / *setup_.timeMoving);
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
    GameController& gc() const { return *GameController::THIS.Get(); }
    bool ok() const { return GameController::THIS.Get() != nullptr; }
    MusicController& clock() const { return *gc().musicController.Get(); }
    LevelController& levels() const { return *levels_; }

    void Frame(float dt = kDt) { engine_->Frame(dt); }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000, float dt = kDt) {
        return engine_->RunUntil(done, dt, maxFrames);
    }
    // Until the countdown has let play run (the song's audio loaded first).
    bool RunUntilPlaying(int maxFrames = 2000) {
        return RunUntil([this] { return gc().gameState == GameState::PLAYING; }, maxFrames);
    }
    bool RunUntilSongStarted(int maxFrames = 2000) {
        return RunUntil([this] { return gc().IsSongStarted() && gc().isStarted; }, maxFrames);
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
    PlaySetup setup_;
    std::unique_ptr<eng::Engine> engine_;
    LevelController* levels_ = nullptr;
};

}  // namespace play_test
