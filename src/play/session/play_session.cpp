#include "play/session/play_session.h"

void PlaySession::Commit() {
    if (commit && points) commit(points());
}

void PlaySession::CountIn(bool isResume) { countingIn.Raise(isResume); }

bool PlaySession::Play() {
    if (state_ == GameState::PAUSE || state_ == GameState::PAUSE_TUTORIAL) return false;
    state_ = GameState::PLAYING;
    return true;
}

bool PlaySession::Pause(bool countingDown) {
    if (state_ != GameState::PLAYING && !countingDown) return false;
    state_ = GameState::PAUSE;
    return true;
}

bool PlaySession::AskPauseToggle() {
    if (!pauseToggleAsked.HasSubscribers()) return false;
    pauseToggleAsked.Raise();
    return true;
}

bool PlaySession::Resume() {
    if (state_ != GameState::PAUSE) return false;
    state_ = GameState::PREPARING;
    return true;
}

bool PlaySession::PauseForTutorial() {
    if (state_ != GameState::PLAYING) return false;
    state_ = GameState::PAUSE_TUTORIAL;
    return true;
}

bool PlaySession::ResumeFromTutorial() {
    if (state_ != GameState::PAUSE_TUTORIAL) return false;
    state_ = GameState::PLAYING;
    return true;
}

bool PlaySession::Lose() {
    if (state_ != GameState::PLAYING && state_ != GameState::PAUSE_TUTORIAL) return false;
    state_ = GameState::GAME_OVER;
    return true;
}

bool PlaySession::Revive() {
    if (state_ != GameState::GAME_OVER || finalGameOver_ || leaving_) return false;
    Commit();
    // Through the resume path: PLAYING and the paused song start again together after the
    // countdown, so the notes on screen stay with the music.
    state_ = GameState::PREPARING;
    revived.Raise();
    return true;
}

bool PlaySession::GameOver() {
    // The offer ends once: a late advert outcome after a skip or a time-out changes nothing.
    if (finalGameOver_ || leaving_) return false;
    finalGameOver_ = true;
    state_ = GameState::GAME_OVER;
    Commit();
    gameOver.Raise();
    return true;
}

void PlaySession::End() { state_ = GameState::PRE_GAME_OVER; }

void PlaySession::Finish() {
    // Committed now, so that replay and home from the result keep the song's high score.
    Commit();
    finished.Raise();
}

bool PlaySession::Leave(Exit way) {
    if (leaving_ && way != Exit::Reload) return false;
    leaving_ = true;
    if (way == Exit::Next || way == Exit::Previous || way == Exit::Replay) state_ = GameState::PRE_GAME_OVER;
    if (way == Exit::Next || way == Exit::Previous) Commit();
    return true;
}
