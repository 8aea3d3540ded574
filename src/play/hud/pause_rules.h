#pragma once
// What the pause panel decides: when the pause button pauses, what its buttons do, and that a
// resume waits for the interstitial it may show. No engine objects: the operations on play and
// on the adverts are handed to it where the scene is composed.
#include <functional>
#include <memory>

// What the pause panel may do to the play it pauses, and the adverts it shows.
struct PauseOps {
    std::function<bool()> pause;   // true when play is paused after it (it may refuse)
    std::function<bool()> paused;  // whether play stands paused now
    std::function<void()> resume;  // play resumes after its countdown
    std::function<void()> replay;  // the song again from its start
    std::function<void()> home;    // leaves for the menus
    std::function<void()> settings;  // the settings panel over the paused play
    std::function<void()> clearBoosts;
    std::function<void(bool shown)> banner;
    // Shows an interstitial when one is due; `done` runs once none showed, or once it closed.
    std::function<void(std::function<void()> done)> interstitial;
};

class PauseRules {
public:
    explicit PauseRules(PauseOps ops);

    bool shown() const { return state_->shown; }

    // The pause button: pauses what can pause (play, a countdown) and shows the panel.
    void PressPause();
    // Play paused by itself (the window lost the focus): the panel waits for the player.
    void ShowPaused();
    // The play button: the panel goes at once; play resumes after the interstitial.
    void PressResume();
    void PressReplay();
    void PressHome();
    // The settings button: the settings panel opens over the panel, which stays.
    void PressSettings();
    // Escape and P: the pause button, or while paused the play button.
    void Toggle();
    // Another screen takes over (the result, the revive offer).
    void Hide() { state_->shown = false; }

private:
    struct State {
        PauseOps ops;
        bool shown = false;
        bool resuming = false;
    };
    // Shared with a resume still waiting for its interstitial, which may outlive the panel.
    std::shared_ptr<State> state_;
};
