#pragma once
// The play screen's HUD: the score line, the visible 3-2-1 countdown, the cut-scenes' skip
// button, the pause button and panel, and the switches that show the result screen, the revive
// offer and the game-over panel. The controller tells it what happened (note events, speed,
// countdown, cut-scenes, the end of a song); it never reads the controller frame by frame.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/text.h"

class GameController;
class PausePanel;
struct PauseOps;
namespace eng {
class Button;
}

class GameUI : public eng::Component {
public:
    // ---- Scene references (any may be absent) ----
    eng::Ref<eng::GameObject> gStartGameCountDown;
    // Element k shows at countdown step k + 1: {"GO", "1", "2", "3"}.
    std::vector<eng::Ref<eng::GameObject>> listCountDown;
    eng::Ref<eng::GameObject> gReplayScreen;
    eng::Ref<eng::Text> textInfo;
    eng::Ref<eng::GameObject> gButtonSkip;
    std::vector<eng::Ref<eng::GameObject>> listStartGame;
    eng::Ref<eng::GameObject> gGameResult;
    eng::Ref<eng::GameObject> gGameOver;  // its animator, when it has one, takes "Confirm"
    eng::Ref<eng::GameObject> gPausePanel;
    eng::Ref<PausePanel> pausePanel;  // on gPausePanel
    eng::Ref<eng::Button> pauseButton;
    eng::Ref<eng::GameObject> tTapArea;  // the session's tap area, shown with the play items
    // Plays the HUD's sound effects ("intro1".."intro5", "gameOverEnd"); the sound manager
    // when empty.
    std::function<void(std::string_view name)> playSound;

    // Hands the pause button and panel what they may do to play; once, after the HUD is made.
    void Bind(PauseOps ops);
    void Awake() override;
    void UpdateScoreInfo();
    void StartGameCount();
    void StartAnimation();
    void EndAnimation();
    void ShowResultScreen();
    void ShowReplayScreen();

    // The pause button: only while playing or counting down.
    void OnPauseButtonClick();
    // Escape and P: what the pause button does, or, while paused, the panel's play button.
    void TogglePausePanel();
    // Play paused by itself: the panel shows and waits for the player.
    void ShowPausePanel();
    bool pausePanelShown() const;

    // The revival advert: a reward counts the play's points and plays the song on again.
    void ShowAdsRewardToRevival();

    // One of the HUD's sounds, through playSound.
    void Sfx(std::string_view name);

    // The score line as the score, misses, accuracy and speed stand now.
    std::string ScoreLine() const;

    // What the session has asked for so far.
    int startGameCountCalls = 0;
    bool resultScreenShown = false;
    bool replayScreenShown = false;

private:
    GameController* Controller() const;
    void BuildScoreLine(std::string& out) const;
    eng::Routine CountdownRoutine();
    void SetPlayItems(bool shown);

    eng::RoutineHandle countdown_;
    std::string line_;       // kept for its capacity: the line is rewritten on every judgement
};

// Where the HUD and the result name the singer of a player's own song (the song's name is
// its file's).
inline constexpr const char* kCustomSongSinger = "Your song";
// The reader of the HUD's binding (template "ui/play-hud").
void RegisterGameUiReaders();

// The play controller, as the player-data holder of the scene knows it.
GameController* ScenePlayController();

// "0.#": rounded half away from zero to one decimal, without a trailing zero (1.25 → "1.3",
// 2 → "2", 0.8 → "0.8").
std::string OneDecimal(float value);
