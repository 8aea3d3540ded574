/*
 * Sets up a play and drives it frame by frame. Awake adds the note field and connects its signals
 * to the handlers here, so it has to run before anything that reaches through field_. Start hands
 * the current song to the stage loader's routine. Update then advances the lead-in clock, the play
 * time and the chart time, spawns and scrolls the notes, and handles touches last, by the state
 * those steps left.
 */
#include "play/session/game_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound_manager.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/game_static.h"
#include "core/play_counter.h"
#include "core/player_keys.h"
#include "core/string_utils.h"
#include "engine/input/input.h"
#include "engine/ui/focus_scope.h"
#include "engine/platform/debug_flag.h"
#include "engine/platform/loading_overlay.h"
#include "engine/base/log.h"
#include "engine/store/settings.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "play/notes/box_base.h"
#include "play/hud/health_bar.h"
#include "play/cutscenes/tutorial_controller.h"

// ---- Creation and scene start ----

void GameController::Awake() {
    // field_ is still null at this point. The lambda reads it only when the points are asked for,
    // which must be after the field is added below.
    session_.points = [this] { return field_->judge.score; };
    session_.commit = [this](int points) {
        if (LevelController* levels = LevelController::ins.Get()) levels->AddScore(points);
    };
    if (GameStatic* holder = GameStatic::ins.Get()) holder->gameController = Self<eng::Component>();
    field_ = gameObject().AddComponent<NoteField>();
    field_->ownHealth.onDie = [this] { flow_.PreGameOver(); };
    // Captures a reference to the controller instead of this, so the answer is simply false once
    // the controller is gone.
    field_->isPlaying = [self = Self<GameController>()] {
        const GameController* c = self.Get();
        return c && c->isPlaying();
    };
    noteSubs_.push_back(field_->onNote.Connect([this](const NoteEvent& e) { OnNoteEvent(e); }));
    noteSubs_.push_back(field_->onNoteAtLine.Connect([this](BoxBase& b) { UpdateFocusOnNote(b); }));
    noteSubs_.push_back(field_->onNoteLeft.Connect([this](BoxBase& b) { ReturnNote(b); }));
}

void GameController::Start() {
    if (GameConstants::TEST_MODE) {
        if (eng::GameObject* miss = bottom1Transform.Get()) {
            eng::Vec3 p = miss->transform().localPosition();
            p.y = -2.85f;
            miss->transform().SetLocalPosition(p);
        }
    }
    LevelController* levels = LevelController::ins.Get();
    std::shared_ptr<const Song> song = levels ? levels->GetCurrentSong() : nullptr;
    if (!song) {
        eng::LogError("GameController: no current song to play");
        return;
    }
    initGame(song);
    if (eng::LoadingOverlay* overlay = eng::CurrentLoadingOverlay()) overlay->EndLoading();
    session_.FiguresChanged();
    // The opening cut-scene waits for the end of the frame before it starts its own music, so this
    // stop does not cut that music off.
    if (AudioManager2* sound = AudioManager2::Instance()) sound->StopBGM();
    flow_.ProgressionEvent("Start");
}

void GameController::OnDestroy() {
    // Tweens tied to this object must not go on running after it is destroyed.
    eng::Tweens::KillTweensOf(this);
    flow_.DropHeldLoad();
    if (MusicController* mc = musicController.Get()) mc->Dispose();
}

void GameController::initGame(std::shared_ptr<const Song> song) {
    if (!song) return;
    // The song's fields are filled in before the load routine starts, so whatever runs from it can
    // already read them.
    songID = song->id;
    isDataSwap = song->isDataSwap;
    song_ = song;
    StartRoutine(stage_.Load(song));
    if (songID == core::kTutorialSongId) AddTutorial();
}

Character* GameController::MyPlayer() const {
    // Null as long as no stage is set, or when the stage has no such singer, so callers have to
    // check the result.
    MapData* stage = mapData.Get();
    return stage ? stage->myPlayer.Get() : nullptr;
}

Character* GameController::OpPlayer() const {
    MapData* stage = mapData.Get();
    return stage ? stage->opPlayer.Get() : nullptr;
}

// ---- Start gate ----

void GameController::_Replay() {
    motion_.resetSpeed();
    ResetNotes(true);
    field_->judge.ResetTallies();
    PlayCounter::IncreasePlaySongCount();
    if (GameStatic* holder = GameStatic::ins.Get()) holder->numberRevival = 0;
    field_->shared.safePositionY = 1000.0f;
    if (LevelController* levels = LevelController::ins.Get()) levels->BeginPlay();
    // Stored outside input: a number of milliseconds, kept within a few seconds.
    float delay = player_keys::kTimeNoteDelay.Get();
    // This comes before the clamp because NaN fails each comparison in it and would pass through.
    // Infinity becomes 0 here as well, while a finite 7200 is cut to 5000 below.
    if (!std::isfinite(delay)) delay = 0.0f;
    timeNoteDelayMs_ = std::clamp(delay, -5000.0f, 5000.0f);
}

void GameController::replay() {
    _Replay();
    if (MusicController* mc = musicController.Get()) mc->SetCanStartGame(true);
}

// ---- The frame ----

void GameController::Update() {
    // A screen over play that keeps the keyboard (the settings panel) takes these keys itself.
    const bool overPlay = eng::FocusScope::Top() || eng::FocusScope::TookEscapeThisFrame();
    if ((eng::Input::GetKeyDown(eng::Key::P) || eng::Input::GetKeyDown(eng::Key::Escape)) && !overPlay)
        motion_.TogglePause();
    if (eng::DebugEnabled()) HandleDebugKeys();

    if (gameState() == GameState::PLAYING) {
        const float dt = eng::Time::deltaTime();
        currentTimeMusic += dt;
        focus_.focusTimer += dt;
        // Until the lead-in is over, notes neither spawn nor scroll. With timeWaitBeforStart at 4,
        // playTime first moves in the frame that takes currentTimeMusic past 4 s; the focus timer
        // is already running by then.
        if (currentTimeMusic > static_cast<float>(timeWaitBeforStart)) {
            playTime += dt;
            MusicController* mc = musicController.Get();
            const float drift = mc ? motion_.SongDrift(*mc, dt) : 0.0f;
            playTime += drift;
            // Before timeMoving the chart follows playTime; from then on it is read from the
            // music, shifted by timeMoving. With timeMoving at 2, a playTime of 1.5 gives 1.5, and
            // later a music position of 10 s gives 12.
            chartTime = playTime < motion_.timeMoving ? playTime
                                              : (mc ? mc->GetCurrentTimePlay() : 0.0f) + motion_.timeMoving;
            LevelController* levels = LevelController::ins.Get();
            // Custom song data switches the source of the notes from the song's chart to the
            // audio's onsets; one play never mixes the two in a frame.
            if (levels && levels->customSongData)
                onsets_.GenerateOnsetNotes();
            else
                GenerateChartNotes();
            if (eng::GameObject* box = boxsContainer.Get()) {
                eng::Vec3 p = box->transform().localPosition();
                // Scrolls by the same dt + drift that playTime advanced by; otherwise the notes'
                // heights would part from the clock. At speed 5, a dt of 0.02 and a drift of 0.01
                // lower the container by 0.15.
                p.y -= motion_.boxSpeed() * (dt + drift);
                box->transform().SetLocalPosition(p);
            }
            if (mc && mc->CheckEndSong()) flow_.EndSong();
        }
        focus_.TurnIfDue();
    }
    // By the state the steps above left: a song that ended in this frame takes no more touches.
    if (IsHandlingTouches()) HandleTouch();
}

// None of these is a lane key (lane_keys.h): a lane press never runs a debug action.
void GameController::HandleDebugKeys() {
    if (eng::Input::GetKeyDown(eng::Key::N)) {
        flow_.StartLoadNextLevel();
        flow_.NextLevel();
    }
    if (eng::Input::GetKeyDown(eng::Key::B)) {
        flow_.StartLoadNextLevel();
        flow_.PreviousLevel();
    }
    if (eng::Input::GetKeyDown(eng::Key::R)) {
        flow_.StartLoadNextLevel();
        flow_.LoadLevelWithAd();
    }
    if (eng::Input::GetKeyDown(eng::Key::S)) {
        if (LevelController* levels = LevelController::ins.Get()) levels->isSwapCharacter = !levels->isSwapCharacter;
        // The flag alone does not move singers who already stand on the stage, so the live stage
        // is swapped as well.
        if (MapData* stage = mapData.Get()) stage->SwapCharacter();
    }
    // Only a song that plays can be ended: after a loss the result would cover the game over.
    if (eng::Input::GetKeyDown(eng::Key::E) && IsHandlingTouches()) flow_.EndSong();
}


void GameController::AddTutorial() {
    // initGame can run again on the same controller; this check keeps it to one tutorial
    // component.
    if (tutorial) return;
    TutorialController* t = gameObject().AddComponent<TutorialController>();
    t->Teach(*this);
    tutorial = t->Self<TutorialController>();
}
