// Countdown, lead-in, pause, resume and the note speed.
#include <cmath>
#include <string>

#include "audio/music_player.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/game_static.h"
#include "core/string_utils.h"
#include "engine/base/log.h"
#include "engine/time/time.h"
#include "play/session/game_controller.h"

namespace {

// playTime is a float sum of frame times; this much short of the lead-in's end still counts.
constexpr float kLeadInSlack = 1.0e-4f;

}  // namespace

void GameController::StartCountdown(bool isResume) {
    // One countdown at a time: a new one replaces the one running, lead-in included.
    StopRoutine(countdown_);
    StopRoutine(waitAndPlay_);
    countdown_ = StartRoutine(CountdownRoutine(isResume));
}

eng::Routine GameController::CountdownRoutine(bool isResume) {
    co_await eng::EndOfFrame();
    if (isResume)
        WaitAndPlay(3.0f, true);
    else
        WaitAndPlay(std::fabs(3.0f - timeMoving), false);
    session_.CountIn(isResume);
}

void GameController::WaitAndPlay(float seconds, bool isResume) {
    StopRoutine(waitAndPlay_);
    waitAndPlay_ = StartRoutine(WaitAndPlayRoutine(seconds, isResume));
}

eng::Routine GameController::WaitAndPlayRoutine(float seconds, bool isResume) {
    co_await eng::WaitSeconds(seconds);
    if (!session_.Play()) co_return;
    if (isResume) {
        EndLiftedHolds();
        // A pause during the lead-in: the song has not started yet, and starts once the notes
        // have travelled the rest of the lead-in, as it would have without the pause.
        if (leadInPending_)
            co_await PlayWhenLeadInDone();
        else
            PlaySong();
        co_return;
    }
    currentTimeMusic = static_cast<float>(timeWaitBeforStart);
    leadInPending_ = true;
    leadInEnd_ = playTime + timeMoving;
    co_await PlayWhenLeadInDone();
}

// The lead-in is measured on playTime, which stands still outside PLAYING: a pause or a
// tutorial stop during the lead-in delays the song by exactly as long as the notes stood.
eng::Routine GameController::PlayWhenLeadInDone() {
    if (!(playTime + kLeadInSlack >= leadInEnd_))
        co_await eng::WaitUntil([this] { return playTime + kLeadInSlack >= leadInEnd_; });
    if (gameState() == GameState::PLAYING) PlaySong();
}

void GameController::PlaySong() {
    leadInPending_ = false;
    songStarted_ = true;
    if (MusicController* mc = musicController.Get()) {
        songAnchor_ = playTime - mc->GetCurrentTimePlay();
        mc->PlayMusic();
    }
}

// A countdown runs before PLAYING: at the start, after a resume, and after a revival. A lost
// play's lead-in still waits, but that is no countdown: a lost play is never paused.
bool GameController::IsCountingDown() const {
    if (gameState() != GameState::PREPARING) return false;
    return countdown_.Running() || waitAndPlay_.Running();
}

void GameController::PauseGame() {
    if (!session_.Pause(IsCountingDown())) return;
    if (MusicController* mc = musicController.Get()) mc->PauseMusic();
}

void GameController::ResumeGame() {
    if (!session_.Resume()) return;
    if (isStarted)
        StartCountdown(playTime > 0.0f);
    else
        startGame(1);
    if (GameConstants::ISBINGAME < 1) ShowBanner(false);
}

void GameController::PauseTutorial() {
    if (!session_.PauseForTutorial()) return;
    musicPlayedAtTutorialPause_ = songStarted_ && !leadInPending_;
    if (MusicController* mc = musicController.Get()) mc->PauseMusic();
}

// The music plays on only if it played when the pause began: a stop in the lead-in leaves the
// song to the lead-in, which starts it once the notes have travelled the rest of the way. The
// notes and the song stood still together, so the song keeps its anchor (the paused clock reads
// ahead of what was heard).
void GameController::ResumeTutorial() {
    if (!session_.ResumeFromTutorial()) return;
    if (musicPlayedAtTutorialPause_) {
        if (MusicController* mc = musicController.Get()) mc->PlayMusic();
    } else if (leadInPending_ && !waitAndPlay_.Running()) {
        waitAndPlay_ = StartRoutine(PlayWhenLeadInDone());
    }
}

void GameController::OnApplicationPause(bool paused) {
    GameStatic* holder = GameStatic::ins.Get();
    if (!holder || holder->currentScreen != ScreenKind::GAME_SCREEN) return;
    // The game never resumes by itself: a player who comes back finds it paused and resumes
    // it when ready (P, Escape or the pause panel).
    if (!paused) return;
    const bool wasPaused = gameState() == GameState::PAUSE;
    PauseGame();
    if (!wasPaused && gameState() == GameState::PAUSE) {
        eng::LogInfo("The game left the foreground: paused until the player resumes");
        // The player comes back to the pause panel and its play button.
        session_.PausedByItself();
    }
}

void GameController::ChangeSpeed(float speed) {
    if (!(speed > 0.0f)) speed = GameConstants::DBSPEED;
    if (!(speed > 0.0f)) speed = 1.0f;
    boxSpeed_ = speed;
    timeMoving = distanceMoving / speed;
    if (MusicController* mc = musicController.Get()) mc->noteSpeed = speed;
    const float multiple = song_ ? song_->GetSpeedMultiple(Difficulty()) : 1.0f;
    eng::LogInfo("speed change :: " + StringUtils::ToText(speed) +
                 " - timeMoving :: " + StringUtils::ToText(timeMoving) +
                 " - distanceMoving :: " + StringUtils::ToText(distanceMoving) +
                 "--- speed multiple : " + StringUtils::ToText(multiple));
    // The score line shows the speed.
    session_.FiguresChanged();
}

void GameController::resetSpeed() {
    const float multiple = song_ ? song_->GetSpeedMultiple(Difficulty()) : 1.0f;
    ChangeSpeed(GetTrueSpeed() * multiple * BoostSpeedRate());
}

bool GameController::changeGameSpeed(float rate) {
    if (!(rate > 0.0f) || rate == timeScale) return false;
    eng::Time::SetTimeScale(rate);
    timeScale = rate;
    if (MusicController* mc = musicController.Get())
        if (MusicPlayer* player = mc->player()) player->ChangePlaybackSpeed(rate);
    return true;
}

float GameController::GetTrueSpeed() const {
    MusicController* mc = musicController.Get();
    return GameConstants::DBSPEED + (mc ? mc->levelData().speedOffset : 0.0f);
}

float GameController::GetSpeedRate() const {
    return boxSpeed_ / GameConstants::DBSPEED;
}
