#pragma once
// One play of a song as a state machine: preparing, counting down, playing, paused (by the
// player, by the window, by the tutorial), lost, revived, ended. It owns every change of state,
// announces them to whoever listens (the HUD and its panels), and commits the play's points to
// the running totals at one place. No engine objects: the points and where they go are handed
// to it.
#include <functional>

#include "engine/base/event.h"
#include "play/session/game_state.h"

class PlaySession {
public:
    // The play's points now, and where they are committed (the running totals and the stored
    // high scores, which keep the best of what they are given).
    std::function<int()> points;
    std::function<void(int points)> commit;

    GameState state() const { return state_; }
    bool leaving() const { return leaving_; }
    bool finalGameOver() const { return finalGameOver_; }

    // A countdown starts (at the start, after a resume, after a revival): PREPARING until Play.
    void CountIn(bool isResume);
    // The countdown has run, unless a pause came meanwhile: PLAYING. False when paused.
    bool Play();
    // The player's pause, or the window's: only play or a countdown pauses. False otherwise.
    bool Pause(bool countingDown);
    // The window lost the focus and play paused: the pause panel waits for the player.
    void PausedByItself() { pausedByItself.Raise(); }
    // Escape and P: whoever shows the pause panel takes them; false when nobody does.
    bool AskPauseToggle();
    // From a pause: PREPARING, a countdown follows. False when not paused.
    bool Resume();
    bool PauseForTutorial();
    bool ResumeFromTutorial();

    // Health ran out during play (not a countdown, a pause or an ended song): GAME_OVER.
    bool Lose();
    // The lose sequence has run: the revive offer.
    void OfferRevival() { reviveOffered.Raise(); }
    // The offer's reward: the points so far are committed and play goes on after a countdown.
    bool Revive();
    // The offer declined or failed: the final game over, once; the points are committed.
    bool GameOver();
    // The song ended: PRE_GAME_OVER while its end sequence runs.
    void End();
    // The end sequence has run: the points are committed and the result shows.
    void Finish();
    // The ways out of a play. Next and previous keep this play's points; next, previous and
    // replay end the play at once.
    enum class Exit { Next, Previous, Replay, Home, Reload };
    // Once: false when the play is being left already (a reload always goes).
    bool Leave(Exit way);
    // The way out failed (no menus to go to): the play may be left again.
    void Stay() { leaving_ = false; }
    // The song is played again by a revival advert (the scene loads anew): the points so far
    // are committed first.
    void CommitBeforeReload() { Commit(); }

    // A cut-scene phase begins, or the start phase ends and gives the play screen back.
    void CutScene(bool running) { cutScene.Raise(running); }
    // After the end or a loss nothing gives the play screen back: the skip button goes alone.
    void SkipGone() { skipGone.Raise(); }
    // The score line's figures changed (a judgement, a speed change).
    void FiguresChanged() { figuresChanged.Raise(); }

    // For tests and debug tools: a state without its transition.
    void SetState(GameState s) { state_ = s; }

    eng::Event<bool> countingIn;  // isResume
    eng::Event<> pausedByItself;
    eng::Event<> pauseToggleAsked;
    eng::Event<bool> cutScene;  // running
    eng::Event<> skipGone;
    eng::Event<> figuresChanged;
    eng::Event<> reviveOffered;
    eng::Event<> revived;
    eng::Event<> gameOver;
    eng::Event<> finished;

private:
    // The one place the play's points reach the totals.
    void Commit();

    GameState state_ = GameState::PREPARING;
    bool leaving_ = false;
    bool finalGameOver_ = false;
};
