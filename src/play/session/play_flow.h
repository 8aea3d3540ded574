#pragma once
// The end of a play and the ways out of it: the song's end (end cut-scenes, then the result),
// running out of health (lose cut-scenes, then the revive offer), the final game over, a
// revival, and the next, same or previous song through a held background load of "Game", or
// the menus. Also the play's hooks into adverts, analytics and the loading screen.
#include <functional>
#include <memory>

#include "engine/object/scene.h"
#include "engine/time/routine.h"
#include "play/session/play_session.h"

class GameController;

class PlayFlow {
public:
    // Makes a new object carrying the forced-update notice (online, installed by the program);
    // run after a won song, whatever comes next.
    static inline std::function<void()> createForcedUpdateNotice;
    // Set when a song is won; the title screen takes it to ask for a rating.
    static inline bool wonSongSinceHome = false;

    explicit PlayFlow(GameController& play) : play_(play) {}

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
    void ReloadScene();
    // When the scene is left another way.
    void DropHeldLoad();
    // The background load of the next play's scene "Game", held back until a way out releases
    // it; at most one per play.
    std::shared_ptr<eng::SceneLoadOperation> nextSceneLoad;

    void ShowBanner(bool shown);
    // "Start", "Fail" or "Complete" of the song played, to analytics.
    void ProgressionEvent(const char* kind);

private:
    bool BeginLeave(const char* what, PlaySession::Exit way);
    void LoadNextPlay();
    void GoHome();
    eng::Routine LoadLevelWithAdRoutine();
    eng::Routine GoToHomeCor();

    GameController& play_;
};
