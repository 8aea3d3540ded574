// The end of a song, running out of health, and leaving the play; the hooks into the scene
// flow, adverts, analytics and play counters; and the level flow, which logs what it stands
// for until it is built.
#include <cctype>
#include <optional>
#include <string>

#include "audio/sound_manager.h"
#include "catalogue/level_controller.h"
#include "core/play_counter.h"
#include "core/string_utils.h"
#include "engine/platform/adverts.h"
#include "engine/platform/analytics.h"
#include "engine/platform/loading_overlay.h"
#include "engine/platform/log.h"
#include "play/game_controller.h"

// Both branches end in OnEndAnimationsDone: directly when the stage is missing or has no end
// animations, otherwise through PlayEndAnimations.
void GameController::EndSong() {
    eng::LogInfo("Song end. Start bonus time");
    gameState = GameState::PRE_GAME_OVER;
    MapData* stage = mapData.Get();
    if (stage && !stage->listEndAnimation.empty()) {
        // Cleared before the call, because PlayEndAnimations reaches OnEndAnimationsDone within
        // the same call and that sets isReady again. Clearing it afterwards would leave the
        // controller not ready.
        isReady = false;
        PlayEndAnimations();
    } else {
        OnEndAnimationsDone();
    }
}

void GameController::OnEndAnimationsDone() {
    if (AudioManager2* sound = AudioManager2::Instance()) sound->StopBGM();
    isReady = true;
    if (GameUI* ui = gameUI.Get()) ui->ShowResultScreen();
    StartLoadNextLevel();
    if (LevelController* levels = Levels()) levels->ResetBoostEffect();
    ShowBanner(true);
}

// The GAME_OVER test comes before TakeLoseStart, so a call in that state returns without asking
// for a lose start. Past the guards, the replay screen is reached with or without lose animations.
void GameController::PreGameOver() {
    // The tutorial cannot be lost.
    if (songID == core::kTutorialSongId) return;
    // onDie repeats while health stays at 0: the lose sequence starts once per life.
    if (gameState == GameState::GAME_OVER || !health().TakeLoseStart()) return;
    eng::LogInfo("PreGameOver");
    gameState = GameState::GAME_OVER;
    boxNumPool.ReleaseAll();
    MapData* stage = mapData.Get();
    if (stage && !stage->listLoseAnimation.empty()) {
        isReady = false;
        PlayLoseAnimations();
    } else {
        OnLoseAnimationsDone();
    }
    // Runs after either branch; OnLoseAnimationsDone has by then stopped the background music and
    // asked for the replay screen.
    if (MusicController* mc = musicController.Get()) mc->PauseMusic();
    ProgressionEvent("Fail");
}

void GameController::OnLoseAnimationsDone() {
    if (AudioManager2* sound = AudioManager2::Instance()) sound->StopBGM();
    isReady = true;
    if (GameUI* ui = gameUI.Get()) ui->ShowReplayScreen();
}

void GameController::gameOver() { eng::LogInfo("GameOver: the final game over is not built yet"); }
void GameController::Revival() { eng::LogInfo("Revival: the revive flow is not built yet"); }
void GameController::NextLevel() { eng::LogInfo("NextLevel: the level flow is not built yet"); }
void GameController::PreviousLevel() { eng::LogInfo("PreviousLevel: the level flow is not built yet"); }
void GameController::ReplayLevel() { eng::LogInfo("ReplayLevel: the level flow is not built yet"); }
void GameController::GoToHome() { eng::LogInfo("GoToHome: the level flow is not built yet"); }
void GameController::StartLoadNextLevel() {
    eng::LogInfo("StartLoadNextLevel: the level flow is not built yet");
}
void GameController::LoadLevelWithAd() {
    eng::LogInfo("LoadLevelWithAd: the level flow is not built yet");
}
void GameController::ReloadScene() { eng::LogInfo("ReloadScene: the level flow is not built yet"); }

void GameController::EndLoading() {
    if (eng::LoadingOverlay* overlay = eng::CurrentLoadingOverlay()) overlay->EndLoading();
}
void GameController::IncreasePlaySongCount() { PlayCounter::IncreasePlaySongCount(); }
void GameController::ShowBanner(bool shown) {
    eng::AdvertService* ads = eng::CurrentAdvertService();
    if (!ads) return;
    if (shown)
        ads->ShowBannerView();
    else
        ads->HideBannerView();
}
// Sends the lower-cased kind, the song index and, except for "start", the score. For example,
// "Fail" on song 3 with 1200 points goes out as "fail", "song_index_3", 1200.
void GameController::ProgressionEvent(const char* kind) {
    // Without a level controller the index is 0, so a "fail" is then dropped just as for the
    // tutorial.
    const int index = Levels() ? Levels()->currentSongId : 0;
    std::string status = kind;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char& c : status) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The tutorial is song 0: losing it is not reported.
    if (status == "fail" && index == 0) return;
    // Stays empty for "start", which keeps "no score yet" distinct from a score of 0.
    std::optional<int> points;
    if (status != "start") points = score();
    eng::SendAnalytics(
        eng::ProgressionEvent(status, "song_index_" + StringUtils::ToText(index), points));
}
