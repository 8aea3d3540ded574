// Countdown, lead-in, pause, resume and the note speed.
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/music_player.h"
#include "audio/sound_manager.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/game_static.h"
#include "core/string_utils.h"
#include "engine/base/log.h"
#include "engine/time/time.h"
#include "play/session/game_controller.h"
#include "play/session/play_motion.h"

namespace {

float BoostSpeedRate() {
    LevelController* levels = LevelController::ins.Get();
    return levels ? levels->GetBoostSpeedRate() : 1.0f;
}

// playTime is a float sum of frame times; this much short of the lead-in's end still counts.
constexpr float kLeadInSlack = 1.0e-4f;

}  // namespace

DifficultMode PlayDifficulty() {
    LevelController* levels = LevelController::ins.Get();
    return levels ? levels->gameDifficultMode : DifficultMode::normal;
}

void PlayMotion::startGame(int mode) {
    if (!play_.isReady) return;
    MusicController* mc = play_.musicController.Get();
    if (mode != 2 && !(mc && mc->CanStartGame())) return;
    play_.session().CutScene(false);
    isStarted = true;
    if (mode >= 1 && mc) mc->SetCanGenerateNextNote(true);
    StartCountdown(false);
}

void PlayMotion::OnStartAnimationsDone() {
    if (AudioManager2* sound = AudioManager2::Instance()) sound->StopBGM();
    play_.isReady = true;
    if (!isStarted) startGame(1);
}

void PlayMotion::StartCountdown(bool isResume) {
    // One countdown at a time: a new one replaces the one running, lead-in included.
    play_.StopRoutine(countdown_);
    play_.StopRoutine(waitAndPlay_);
    countdown_ = play_.StartRoutine(CountdownRoutine(isResume));
}

eng::Routine PlayMotion::CountdownRoutine(bool isResume) {
    co_await eng::EndOfFrame();
    if (isResume)
        WaitAndPlay(3.0f, true);
    else
        WaitAndPlay(std::fabs(3.0f - timeMoving), false);
    play_.session().CountIn(isResume);
}

void PlayMotion::WaitAndPlay(float seconds, bool isResume) {
    play_.StopRoutine(waitAndPlay_);
    waitAndPlay_ = play_.StartRoutine(WaitAndPlayRoutine(seconds, isResume));
}

eng::Routine PlayMotion::WaitAndPlayRoutine(float seconds, bool isResume) {
    co_await eng::WaitSeconds(seconds);
    if (!play_.session().Play()) co_return;
    if (isResume) {
        play_.EndLiftedHolds();
        // A pause during the lead-in: the song has not started yet, and starts once the notes
        // have travelled the rest of the lead-in, as it would have without the pause.
        if (leadInPending_)
            co_await PlayWhenLeadInDone();
        else
            PlaySong();
        co_return;
    }
    play_.currentTimeMusic = static_cast<float>(play_.timeWaitBeforStart);
    leadInPending_ = true;
    leadInEnd_ = play_.playTime + timeMoving;
    co_await PlayWhenLeadInDone();
}

// The lead-in is measured on playTime, which stands still outside PLAYING: a pause or a
// tutorial stop during the lead-in delays the song by exactly as long as the notes stood.
eng::Routine PlayMotion::PlayWhenLeadInDone() {
    if (!(play_.playTime + kLeadInSlack >= leadInEnd_))
        co_await eng::WaitUntil([this] { return play_.playTime + kLeadInSlack >= leadInEnd_; });
    if (play_.gameState() == GameState::PLAYING) PlaySong();
}

void PlayMotion::PlaySong() {
    leadInPending_ = false;
    songStarted_ = true;
    if (MusicController* mc = play_.musicController.Get()) {
        songAnchor_ = play_.playTime - mc->GetCurrentTimePlay();
        mc->PlayMusic();
    }
}

// A countdown runs before PLAYING: at the start, after a resume, and after a revival. A lost
// play's lead-in still waits, but that is no countdown: a lost play is never paused.
bool PlayMotion::IsCountingDown() const {
    if (play_.gameState() != GameState::PREPARING) return false;
    return countdown_.Running() || waitAndPlay_.Running();
}

void PlayMotion::PauseGame() {
    if (!play_.session().Pause(IsCountingDown())) return;
    if (MusicController* mc = play_.musicController.Get()) mc->PauseMusic();
}

void PlayMotion::ResumeGame() {
    if (!play_.session().Resume()) return;
    if (isStarted)
        StartCountdown(play_.playTime > 0.0f);
    else
        startGame(1);
    if (GameConstants::ISBINGAME < 1) play_.flow().ShowBanner(false);
}

void PlayMotion::PauseTutorial() {
    if (!play_.session().PauseForTutorial()) return;
    musicPlayedAtTutorialPause_ = songStarted_ && !leadInPending_;
    if (MusicController* mc = play_.musicController.Get()) mc->PauseMusic();
}

// The music plays on only if it played when the pause began: a stop in the lead-in leaves the
// song to the lead-in, which starts it once the notes have travelled the rest of the way. The
// notes and the song stood still together, so the song keeps its anchor (the paused clock reads
// ahead of what was heard).
void PlayMotion::ResumeTutorial() {
    if (!play_.session().ResumeFromTutorial()) return;
    if (musicPlayedAtTutorialPause_) {
        if (MusicController* mc = play_.musicController.Get()) mc->PlayMusic();
    } else if (leadInPending_ && !waitAndPlay_.Running()) {
        waitAndPlay_ = play_.StartRoutine(PlayWhenLeadInDone());
    }
}

void PlayMotion::OnApplicationPause(bool paused) {
    GameStatic* holder = GameStatic::ins.Get();
    if (!holder || holder->currentScreen != ScreenKind::GAME_SCREEN) return;
    // The game never resumes by itself: a player who comes back finds it paused and resumes
    // it when ready (P, Escape or the pause panel).
    if (!paused) return;
    const bool wasPaused = play_.gameState() == GameState::PAUSE;
    PauseGame();
    if (!wasPaused && play_.gameState() == GameState::PAUSE) {
        eng::LogInfo("The game left the foreground: paused until the player resumes");
        // The player comes back to the pause panel and its play button.
        play_.session().PausedByItself();
    }
}

float PlayMotion::SongDrift(const MusicController& mc, float dt) const {
    if (!songStarted_ || leadInPending_) return 0.0f;
    const float drift = mc.GetCurrentTimePlay() + songAnchor_ - play_.playTime;
    // Frame times are capped, the song is not: after a stall the song has run on further.
    // Within a frame they agree closely enough, and small wobbles of the song position
    // (buffer by buffer) must not shake the notes.
    return std::fabs(drift) > std::max(dt, kOneFrame) ? drift : 0.0f;
}

void PlayMotion::TogglePause() {
    // With a HUD the keys open and close its pause panel, as its buttons do.
    if (play_.session().AskPauseToggle()) return;
    if (play_.gameState() == GameState::PAUSE)
        ResumeGame();
    else
        PauseGame();  // which refuses what is neither play nor a countdown
}

void PlayMotion::ChangeSpeed(float speed) {
    if (!(speed > 0.0f)) speed = GameConstants::DBSPEED;
    if (!(speed > 0.0f)) speed = 1.0f;
    boxSpeed_ = speed;
    timeMoving = distanceMoving / speed;
    if (MusicController* mc = play_.musicController.Get()) mc->noteSpeed = speed;
    const float multiple = play_.song() ? play_.song()->GetSpeedMultiple(PlayDifficulty()) : 1.0f;
    eng::LogInfo("speed change :: " + StringUtils::ToText(speed) +
                 " - timeMoving :: " + StringUtils::ToText(timeMoving) +
                 " - distanceMoving :: " + StringUtils::ToText(distanceMoving) +
                 "--- speed multiple : " + StringUtils::ToText(multiple));
    // The score line shows the speed.
    play_.session().FiguresChanged();
}

void PlayMotion::resetSpeed() {
    const float multiple = play_.song() ? play_.song()->GetSpeedMultiple(PlayDifficulty()) : 1.0f;
    ChangeSpeed(GetTrueSpeed() * multiple * BoostSpeedRate());
}

bool PlayMotion::changeGameSpeed(float rate) {
    if (!(rate > 0.0f) || rate == timeScale) return false;
    eng::Time::SetTimeScale(rate);
    timeScale = rate;
    if (MusicController* mc = play_.musicController.Get())
        if (MusicPlayer* player = mc->player()) player->ChangePlaybackSpeed(rate);
    return true;
}

float PlayMotion::GetTrueSpeed() const {
    MusicController* mc = play_.musicController.Get();
    return GameConstants::DBSPEED + (mc ? mc->levelData().speedOffset : 0.0f);
}

float PlayMotion::GetSpeedRate() const {
    return boxSpeed_ / GameConstants::DBSPEED;
}
