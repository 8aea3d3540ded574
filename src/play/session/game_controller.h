#pragma once
// The controller of the play scene "Game": it composes the scene, advances the play clocks,
// spawns and scrolls the notes and handles touch. The rest of a play is in the parts it owns:
// PlaySession (the state), StageLoader, PlayMotion (start, countdown, pauses, speed),
// CutScenePhases, PlayFlow (the end and the ways out), HitEffects, CameraFocus and OnsetSpawner
// (a custom song's notes). The notes share the note field (note_field.h) on this object, and what
// happens to them leaves as its NoteEvent.
#include <memory>
#include <string>
#include <vector>

#include "audio/music_controller.h"
#include "catalogue/song.h"
#include "core/game_static.h"
#include "core/object_pool.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/object/signal.h"
#include "engine/render/camera.h"
#include "play/notes/box_base.h"
#include "play/notes/note_field.h"
#include "play/notes/note_judging.h"
#include "play/rules/hit_test.h"
#include "play/session/camera_focus.h"
#include "play/session/cut_scene_phases.h"
#include "play/session/hit_effects.h"
#include "play/session/onset_spawner.h"
#include "play/session/play_flow.h"
#include "play/session/play_motion.h"
#include "play/session/play_session.h"
#include "play/session/stage_loader.h"
#include "play/stage/character.h"
#include "play/stage/map_data.h"

class GameUI;
class HealthBar;
class TutorialController;

class GameController : public eng::Component, public IGameSceneController {
public:
    // Missed notes and wrong taps cost no health (a debug aid).
    static inline bool& notDie = NoteField::notDie;

    // ---- The scene ----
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
    eng::Ref<TutorialController> tutorial;  // on this object in the tutorial song

    // ---- The play and its parts ----
    PlaySession& session() { return session_; }
    GameState gameState() const { return session_.state(); }
    PlayFlow& flow() { return flow_; }
    PlayMotion& motion() { return motion_; }
    CutScenePhases& cutScenes() { return cutScenes_; }
    HitEffects& effects() { return effects_; }
    CameraFocus& focus() { return focus_; }
    bool isReady = true;  // no cut-scene runs
    std::string songID;
    // Why this play's content (its stage, its receptors) cannot be made; empty when it can.
    std::string contentError;
    bool isDataSwap = false;
    float currentTimeMusic = 0.0f;  // lead-in clock
    int timeWaitBeforStart = 4;
    float playTime = 0.0f;
    float chartTime = 0.0f;
    float boxSpeed() const { return motion_.boxSpeed(); }
    const std::shared_ptr<const Song>& song() const { return song_; }
    Character* MyPlayer() const;
    Character* OpPlayer() const;
    Character* SingerOf(bool isOpponent) const { return isOpponent ? OpPlayer() : MyPlayer(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override { motion_.OnApplicationPause(paused); }
    void ReloadScene() override { flow_.ReloadScene(); }

    // ---- Start ----
    void initGame(std::shared_ptr<const Song> song);
    void _Replay();
    void replay();
    bool isPlaying() const { return gameState() == GameState::PLAYING; }
    // Whether opponent notes spawned now are shown in the tutorial song: the tutorial's own
    // switch, or without a tutorial the remote-tuned ISOPNINTU.
    bool TutorialShowsOpponentNotes() const;

    // ---- Spawning ----
    ObjectPool boxSquarePool;
    ObjectPool boxSquareLongPool;
    ObjectPool boxNumPool;
    ObjectPool touchEffectPool;
    int spawnedCount = 0;
    float lastPlayerNoteEnd = -10.0f;
    void GenerateChartNotes();
    void SpawnNote(float startTime, int num, float speed, float lengthWorld, bool isPlayerNote,
                   int noteId, int index, bool isShown);
    eng::GameObject* GetNoteObject(float lengthWorld);
    int GetLanePosition(int noteId, eng::Vec3* position) const;
    void ResetNotes(bool destroy);
    // A note leaves the screen: back to its pool, deactivated.
    void ReturnNote(BoxBase& box);

    // ---- The play the notes share (the note field: the judging and the lines) ----
    NoteField& field() const { return *field_; }
    JudgeRules& judge() const { return field_->judge; }  // score, combo, missCount, ...
    HealthRules& health() { return field_->health(); }
    float JudgeLineY() const { return field_->JudgeLineY(); }  // world height of the judge line

    // ---- Touch and judging (game_controller_touch.cpp) ----
    // Raised when the player touches a note, and (with no note) on every miss and wrong tap.
    eng::Event<BoxBase*> onTouchBox;
    eng::Event<BoxBase*> onMissOrWrongTapBox;
    TouchRules touchRules;
    NoteJudging judging;  // the frame's buffers and the judging feedback's objects
    // Touches count while playing and while the tutorial holds play.
    bool IsHandlingTouches() const;
    // The lane keys play: from the countdown until the song ends or is lost, pauses aside.
    // Otherwise they are plain keys, and the arrows move the focus of the screen shown.
    bool TakesLaneKeys() const;
    void HandleTouch();
    // After a pause: holds whose finger was lifted meanwhile end as released.
    void EndLiftedHolds();
    void TouchNote(BoxBase& box);    // a player note's first touch, then onTouchBox
    void MissPressButton(int lane);  // a wrong tap

private:
    void HandleDebugKeys();
    void AddTutorial();
    // This frame's fingers in world space, and the notes on screen, into `judging`.
    void CollectTouches();
    void CollectNotes();
    // What the controller itself does for a note event: vocals, the camera's clock, the
    // popup, the burst, the lane effects, and its own announcements.
    void OnNoteEvent(const NoteEvent& e);
    // The note-driven camera focus and vocal muting; once per note at the judge line.
    void UpdateFocusOnNote(BoxBase& box);
    // f(box, isLong) for each note object of the short pool, then of the long pool: the handed
    // out ones in pool order and, with includeFree, then the free ones (for_each_note.h).
    template <class F>
    void ForEachNote(bool includeFree, F&& f);

    PlaySession session_;
    PlayFlow flow_{*this};
    PlayMotion motion_{*this};
    CutScenePhases cutScenes_{*this};
    HitEffects effects_{*this};
    CameraFocus focus_{*this};
    StageLoader stage_{*this};
    OnsetSpawner onsets_{*this};
    std::shared_ptr<const Song> song_;
    NoteField* field_ = nullptr;  // on this object: lives exactly as long as the controller
    float timeNoteDelayMs_ = 0.0f;
    BoxBase::Link lastSpawned_;
    // Read from the settings at the first spawned group of each play.
    bool displayOpNotes_ = true;
    // The pools are grown for this play's chart at its first frame of spawning, before any
    // group falls due where the chart allows, so the frames of play start warm.
    bool poolsGrown_ = false;
    std::vector<eng::Connection> noteSubs_;
};
