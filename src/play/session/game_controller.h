#pragma once
// The controller of the play scene "Game": it builds the stage, starts play through a countdown
// once the song's audio is ready and no cut-scene runs, advances the play clocks, spawns and
// scrolls the notes, hands the frame to touch handling, turns the camera between the singers
// and ends the song. The state of the play is its PlaySession's, which the HUD listens to.
//
// The methods live in several files, one concern each:
//   game_controller.cpp        creation, start gate, frame loop, camera focus, stage set-up
//   game_controller_stage.cpp  the song's stage, built over several frames
//   game_controller_speed.cpp  countdown, pause, resume, speed
//   game_controller_spawn.cpp  note spawning, the pools, the note reset
//   game_controller_touch.cpp  touch handling, and what a note event shows and plays
//   game_controller_scenes.cpp cut-scene phases and the tutorial
//   game_controller_flow.cpp   song end, game over, revival, level flow, and the hooks of
//                              adverts, analytics and scene loading
//
// The notes do not know the controller: they share the note field (note_field.h) that sits on
// the controller's object, and what happens to them leaves as its NoteEvent, which the
// controller, the effects and the singers subscribe to.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/music_controller.h"
#include "catalogue/song.h"
#include "core/game_static.h"
#include "core/object_pool.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/object/scene.h"
#include "engine/object/signal.h"
#include "engine/render/camera.h"
#include "engine/time/routine.h"
#include "play/notes/box_base.h"
#include "play/stage/character.h"
#include "play/session/game_state.h"
#include "play/session/play_session.h"
#include "play/stage/map_data.h"
#include "play/notes/note_field.h"
#include "play/notes/note_judging.h"
#include "play/rules/focus_rules.h"
#include "play/rules/health.h"
#include "play/rules/hit_test.h"
#include "play/rules/judge.h"
#include "play/rules/note_rules.h"
#include "play/rules/onset_note_rules.h"

class GameUI;
class HealthBar;
namespace eng {
class Button;
}
class LevelController;
class TutorialController;

class GameController : public eng::Component, public IGameSceneController {
public:
    // Makes a new object carrying the forced-update notice (online, installed by the program);
    // run after a won song, whatever comes next.
    static inline std::function<void()> createForcedUpdateNotice;
    // Set when a song is won; the title screen takes it to ask for a rating.
    static inline bool wonSongSinceHome = false;
    // Missed notes and wrong taps cost no health (a debug aid).
    static inline bool& notDie = NoteField::notDie;

    static constexpr float DEFAULT_BOX_SIZE_OF_NOTE_SINGLE = NoteRules::DEFAULT_BOX_SIZE_OF_NOTE_SINGLE;
    static constexpr int SCORE_TOUCHED_GOOD = JudgeRules::SCORE_TOUCHED_GOOD;
    static constexpr int SCORE_TOUCHED_COOL = JudgeRules::SCORE_TOUCHED_COOL;

    // ---- Scene references ----
    eng::Ref<MusicController> musicController;
    eng::Ref<MapData> mapData;
    eng::Ref<eng::Camera> mainCamera;
    eng::Ref<eng::GameObject> background;
    eng::Ref<eng::GameObject> boxsContainer;
    std::vector<eng::Ref<eng::GameObject>> defaulBoxPos;  // lane anchors; [0] gives the spawn height
    eng::Ref<eng::GameObject> bottom1Transform;           // the miss line
    eng::Ref<eng::GameObject> topTransform;               // the entry line
    eng::Ref<eng::GameObject> tTapArea;                   // the judge line of this play
    eng::Prefab gDefaultTapArea;
    eng::Prefab boxSquarePrefab;
    eng::Prefab boxSquareLongPrefab;
    eng::Ref<HealthBar> healthBar;
    eng::Ref<eng::GameObject> gGameOver;
    eng::Ref<GameUI> gameUI;

    // ---- Session ----
    PlaySession& session() { return session_; }
    GameState gameState() const { return session_.state(); }
    bool isStarted = false;
    bool isReady = true;  // no cut-scene runs
    std::string songID;
    // Why this play's content (its stage, its receptors) cannot be made; empty when it can.
    std::string contentError;
    bool isDataSwap = false;
    float currentTimeMusic = 0.0f;  // lead-in clock
    int timeWaitBeforStart = 4;
    float playTime = 0.0f;
    float chartTime = 0.0f;
    float distanceMoving = 0.0f;
    float timeMoving = 1.0f;
    float timeScale = 1.0f;
    float focusTimer = 0.0f;
    float focusInterval = 0.0f;
    eng::Ref<Character> focusedCharacter;
    eng::RoutineHandle animationRoutine;

    // ---- Notes ----
    ObjectPool boxSquarePool;
    ObjectPool boxSquareLongPool;
    ObjectPool boxNumPool;
    ObjectPool touchEffectPool;
    int spawnedCount = 0;
    float lastPlayerNoteEnd = -10.0f;
    // Raised when the player touches a note, and (with no note) on every miss and wrong tap.
    eng::Event<BoxBase*> onTouchBox;
    eng::Event<BoxBase*> onMissOrWrongTapBox;

    // ---- Lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // ---- Start ----
    void initGame(std::shared_ptr<const Song> song);
    // mode 1: an ordinary start; 0: after a revival; 2: without waiting for the audio.
    void startGame(int mode);
    void OnStartAnimationsDone();
    void _Replay();
    void replay();
    bool isPlaying() const { return gameState() == GameState::PLAYING; }
    bool isPreparing() const { return gameState() == GameState::PREPARING; }
    void FocusCharacter(Character* character);

    // ---- Countdown, pause, resume, speed ----
    void StartCountdown(bool isResume);
    void WaitAndPlay(float seconds, bool isResume);
    void PauseGame();
    void ResumeGame();
    // P and Escape, in every build: a pause resumes, play or a countdown pauses.
    void TogglePause();
    void PauseTutorial();
    void ResumeTutorial();
    void ChangeSpeed(float speed);
    void resetSpeed();
    bool changeGameSpeed(float rate);
    float GetTrueSpeed() const;
    float GetSpeedRate() const;
    float boxSpeed() const { return boxSpeed_; }
    // The lead-in has started the song's music (it may be paused since).
    bool IsSongStarted() const { return songStarted_; }

    // ---- Spawning ----
    void GenerateChartNotes();
    void GenerateOnsetNotes();
    void SpawnNote(float startTime, int num, float speed, float lengthWorld, bool isPlayerNote,
                   int noteId, int index, bool isShown);
    eng::GameObject* GetNoteObject(float lengthWorld);
    int GetLanePosition(int noteId, eng::Vec3* position) const;
    eng::Vec3 ToContainerPosition(eng::Vec3 position) const;
    void ResetNotes(bool destroy);
    // A note leaves the screen: back to its pool, deactivated.
    void ReturnNote(BoxBase& box);

    // ---- The play the notes share (the note field) ----
    NoteField& field() const { return *field_; }
    float JudgeLineY() const { return field_->JudgeLineY(); }  // world height of the judge line
    float EntryLineY() const { return field_->EntryLineY(); }  // of topTransform
    float MissLineY() const { return field_->MissLineY(); }    // of bottom1Transform
    int score() const { return field_->judge.score; }
    int combo() const { return field_->judge.combo; }
    int missCount() const { return field_->judge.missCount; }
    int perfectCount() const { return field_->judge.perfectCount; }
    int judgedCount() const { return field_->judge.judgedCount; }
    int enteredCount() const { return field_->shared.enteredCount; }
    int passedCount() const { return field_->shared.passedCount; }
    float safePositionY() const { return field_->shared.safePositionY; }
    JudgeRules& judge() { return field_->judge; }
    HealthRules& health() { return field_->health(); }
    FocusRules& focusRules() { return focusRules_; }

    // ---- Touch and judging (game_controller_touch.cpp) ----
    // Touches count while playing and while the tutorial holds play.
    bool IsHandlingTouches() const {
        return gameState() == GameState::PLAYING || gameState() == GameState::PAUSE_TUTORIAL;
    }
    void HandleTouch();
    // The lane keys play: from the countdown until the song ends or is lost, pauses aside.
    // Otherwise they are plain keys, and the arrows move the focus of the screen shown.
    bool TakesLaneKeys() const {
        return IsHandlingTouches() || (gameState() == GameState::PREPARING && IsCountingDown());
    }
    // After a pause: holds whose finger was lifted meanwhile end as released.
    void EndLiftedHolds();
    void TruePressButton(bool isOpponent);
    void addTouchEffect(eng::Vec3 position, int lane);
    void PlayTouchAnim(int lane);
    void StartLoopTouchAnim(int lane);
    void StopLoopTouchAnime(int lane);
    void UpdateScoreInfo();
    // The note-driven camera focus and vocal muting; once per note at the judge line.
    void UpdateFocusOnNote(BoxBase& box);
    TouchRules touchRules;
    // -- added by the touch and judging half (game_controller_touch.cpp, note_judging.h) --
    NoteJudging judging;
    void TouchNote(BoxBase& box);        // a player note's first touch, then onTouchBox
    void MissPressButton(int lane);      // a wrong tap
    void PlayMissSound();                // one of the miss sounds, for a miss or a wrong tap
    float GetAccuracy() const;           // 100 with nothing judged
    float GetPerfectPercent() const;     // 0 with nothing judged
    TextScoreBonusEffect* Popup();       // the stage's judgement popup (made when it has none)
    LaneTouchEffect* LaneEffect(int lane);  // none for a lane without an effect
    // Before the first note: the popup and lane effects made, and the burst pool grown to the
    // most bursts that can be busy at once, so no hit takes anything from the heap.
    void PrepareHitEffects(size_t burstsAtOnce);
    // -- end of the touch and judging block --

    // ---- Song end and level flow (game_controller_flow.cpp) ----
    void EndSong();
    void OnEndAnimationsDone();
    void PreGameOver();
    void OnLoseAnimationsDone();
    void gameOver();
    void Revival();
    void NextLevel();
    void PreviousLevel();
    void ReplayLevel();
    void GoToHome();
    void StartLoadNextLevel();
    void LoadLevelWithAd();
    void ReloadScene() override;
    // The background load of the next play's scene "Game", held back until a way out releases
    // it; at most one per controller, dropped when the scene is left another way.
    std::shared_ptr<eng::SceneLoadOperation> nextSceneLoad;
    // A way out of the play has started (next, previous, replay, home or a reload): further
    // taps start nothing.
    bool IsLeaving() const { return session_.leaving(); }
    // The revive offer was declined or failed: the game-over panel is up.
    bool IsFinalGameOver() const { return session_.finalGameOver(); }

private:
    bool BeginLeave(const char* what, PlaySession::Exit way);
    void LoadNextPlay();
    void GoHome();
    void DropHeldLoad();
    eng::Routine LoadLevelWithAdRoutine();
    eng::Routine GoToHomeCor();
    PlaySession session_;

public:

    // -- the tutorial (tutorial_controller.cpp; AddTutorial in game_controller_scenes.cpp) --
    eng::Ref<TutorialController> tutorial;  // on this object in the tutorial song
    // Whether opponent notes spawned now are shown in the tutorial song: the tutorial's own
    // switch, or without a tutorial the remote-tuned ISOPNINTU.
    bool TutorialShowsOpponentNotes() const;
    // -- end of the tutorial block --

    // -- cut-scenes (game_controller_scenes.cpp) --
    // The done-action of the phase that runs; cleared once it has run, so it runs once.
    std::function<void()> skipAction;
    // The skip button: ends the phase that runs at once.
    void SkipAnimation();
    // Plays one cut-scene object: an animator, a dialogue box or a video player.
    eng::Routine RunAnimation(eng::Ref<eng::GameObject> object);
    // Headless play (autoplay): taps every open dialogue box whose line has typed in.
    void AnswerCutScenes();
    // -- end of the cut-scene block --

    // The stage's charts (easy, normal, hard) and tracks, for the song clock.
    const std::vector<std::string>* StageCharts() const;
    StageMusic StageClips() const;

private:

    // Stage loading (game_controller_stage.cpp): the routine that builds the song's stage, over
    // several frames while chosen singers or a note theme load.
    eng::Routine LoadMapData(std::shared_ptr<const Song> song);
    eng::Routine ReplaceSinger(std::string path, eng::Ref<Character> MapData::*slot,
                               eng::Ref<Character> fromSource);
    void ScaleToCamera(float oldSize, float newSize);
    void MeasureDistanceMoving();
    void HandleDebugKeys();
    // This frame's fingers in world space, and the notes on screen, into `judging`.
    void CollectTouches();
    void CollectNotes();
    Character* MyPlayer() const;
    Character* OpPlayer() const;
    Character* SingerOf(bool isOpponent) const { return isOpponent ? OpPlayer() : MyPlayer(); }
    LevelController* Levels() const;
    // What the controller itself does for a note event: vocals, the camera's clock, the
    // popup, the burst, the lane effects, and its own announcements.
    void OnNoteEvent(const NoteEvent& e);
    // The singers follow the note events of their side.
    void ConnectSingers();
    // The level controller's, or the defaults without one.
    DifficultMode Difficulty() const;
    float BoostSpeedRate() const;
    // f(box, isLong) for each note object of the short pool, then of the long pool: the handed
    // out ones in pool order and, with includeFree, then the free ones.
    template <class F>
    void ForEachNote(bool includeFree, F&& f);

    eng::Routine CountdownRoutine(bool isResume);
    eng::Routine WaitAndPlayRoutine(float seconds, bool isResume);
    eng::Routine PlayWhenLeadInDone();
    bool IsCountingDown() const;
    void PlaySong();
    // How far the notes on screen have fallen behind the song (ahead: negative) this frame,
    // when that is more than a frame; else 0. The notes are then moved by it, so each crosses
    // the line within a frame of its time even after a stall.
    float SongDrift(const MusicController& mc, float dt) const;
    static constexpr float kOneFrame = 1.0f / 60.0f;

    // Hooks of pieces built later; each logs what it would do.
    void PlayStartAnimations();
    void PlayEndAnimations();
    void PlayLoseAnimations();
    void AddTutorial();
    eng::Routine StartAnimationsRoutine();
    eng::Routine EndAnimationsRoutine(bool lose);
    void FinishAnimations();
    void HideSkipButton();
    bool startPhaseRuns_ = false;
    void EndLoading();
    void IncreasePlaySongCount();
    void ShowBanner(bool shown);
    void ProgressionEvent(const char* kind);

    std::shared_ptr<const Song> song_;
    float boxSpeed_ = 0.0f;
    NoteField* field_ = nullptr;  // on this object: lives exactly as long as the controller
    FocusRules focusRules_;
    float timeNoteDelayMs_ = 0.0f;
    BoxBase::Link lastSpawned_;
    // Read from the settings at the first spawned group of each play.
    bool displayOpNotes_ = true;
    // The pools are grown for this play's chart at its first frame of spawning, before any
    // group falls due where the chart allows, so the frames of play start warm.
    bool poolsGrown_ = false;
    eng::Ref<BoxBase> groupFirstNote_;
    eng::RoutineHandle countdown_;
    eng::RoutineHandle waitAndPlay_;
    bool leadInPending_ = false;  // the lead-in has not started the song yet
    bool musicPlayedAtTutorialPause_ = false;
    bool songStarted_ = false;
    float leadInEnd_ = 0.0f;      // playTime at which it does
    float songAnchor_ = 0.0f;     // playTime minus the song position while the song plays
    // Notes from a custom song's onsets (its lastOnsetTime and strength range live there).
    OnsetNoteRules onsetRules_;
    std::vector<OnsetNote> onsetNotes_;
    eng::Connection onDieSub_;
    eng::Connection audioReadySub_;
    std::vector<eng::Connection> beatSubs_;
    std::vector<eng::Connection> noteSubs_;
};

template <class F>
void GameController::ForEachNote(bool includeFree, F&& f) {
    auto visit = [&](const auto& refs, bool isLong) {
        for (const auto& ref : refs)
            if (eng::GameObject* obj = ref.Get())
                if (BoxBase* box = obj->GetComponent<BoxBase>()) f(*box, isLong);
    };
    for (ObjectPool* pool : {&boxSquarePool, &boxSquareLongPool}) {
        const bool isLong = pool == &boxSquareLongPool;
        visit(pool->activeObjects(), isLong);
        if (includeFree) visit(pool->freeObjects(), isLong);
    }
}
