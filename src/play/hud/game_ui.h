#pragma once
// The play screen's HUD (template "ui/play-hud"): the score line, the visible 3-2-1 countdown,
// the cut-scenes' skip button, the pause button and panel, and the switches that show the
// result screen, the revive offer and the game-over panel. It listens to the play session's
// signals and reads the play only through the operations handed to it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/time/routine.h"
#include "engine/base/event.h"
#include "engine/ui/text.h"

class PausePanel;
class PlaySession;
struct PauseOps;
class Song;
namespace eng {
class Button;
}

// What the score line shows.
struct ScoreFigures {
    std::shared_ptr<const Song> song;  // none: no names
    const std::string* customSongName = nullptr;  // a player's own song: its file's name
    int runningScore = 0;  // the totals before this play, with this play's points counted once
    int misses = 0;
    float accuracy = 100.0f;
    float speedRate = 1.0f;
};

// What the HUD may read of the play and do to it.
struct HudOps {
    std::function<ScoreFigures()> figures;
    std::function<eng::GameObject*()> tapArea;  // shown with the play items; may be none
    std::function<void()> skip;                 // the skip button: ends the cut-scene phase
    // The revival advert's reward (the song plays again, its points kept), and anything else.
    std::function<void()> reviveByReload;
    std::function<void()> gameOver;
};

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
    // Plays the HUD's sound effects ("intro1".."intro5", "gameOverEnd"); the sound manager
    // when empty.
    std::function<void(std::string_view name)> playSound;

    // Listens to the session and hands the pause button and panel what they may do; once,
    // after the HUD is made.
    void Bind(PlaySession& session, HudOps ops, PauseOps pause);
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
    void BuildScoreLine(std::string& out) const;
    eng::Routine CountdownRoutine();
    void SetPlayItems(bool shown);

    HudOps ops_;
    std::vector<eng::Subscription> subs_;
    eng::RoutineHandle countdown_;
    std::string line_;       // kept for its capacity: the line is rewritten on every judgement
};

// Where the HUD and the result name the singer of a player's own song (the song's name is
// its file's).
inline constexpr const char* kCustomSongSinger = "Your song";
// The reader of the HUD's binding (template "ui/play-hud").
void RegisterGameUiReaders();

// "0.#": rounded half away from zero to one decimal, without a trailing zero (1.25 → "1.3",
// 2 → "2", 0.8 → "0.8").
std::string OneDecimal(float value);
