// The end of a song, running out of health, the final game over and the revival, and the ways
// out of a play: the next, previous or same song through a held background load of "Game", or
// the menus; plus the hooks into the scene flow, adverts, analytics and play counters.
#include <cctype>
#include <optional>
#include <string>

#include "audio/sound_manager.h"
#include "catalogue/level_controller.h"
#include "core/interstitial_gate.h"
#include "core/play_counter.h"
#include "core/player_data.h"
#include "core/string_utils.h"
#include "engine/platform/adverts.h"
#include "engine/platform/analytics.h"
#include "engine/platform/loading_overlay.h"
#include "engine/base/log.h"
#include "engine/object/scene.h"
#include "play/session/game_controller.h"
#include "play/session/play_scene.h"

namespace {

constexpr float kLoadLevelWait = 0.6f;
constexpr float kGoHomeWait = 1.0f;

void StopBGM() {
    if (AudioManager2* sound = AudioManager2::Instance()) sound->StopBGM();
}

void StartLoading() {
    if (eng::LoadingOverlay* overlay = eng::CurrentLoadingOverlay()) overlay->StartLoading();
}

}  // namespace

void GameController::EndSong() {
    eng::LogInfo("Song end. Start bonus time");
    session_.End();
    MapData* stage = mapData.Get();
    if (stage && !stage->listEndAnimation.empty()) {
        isReady = false;
        PlayEndAnimations();
    } else {
        OnEndAnimationsDone();
    }
}

void GameController::OnEndAnimationsDone() {
    StopBGM();
    isReady = true;
    wonSongSinceHome = true;
    session_.Finish();
    StartLoadNextLevel();
    if (LevelController* levels = Levels()) levels->ResetBoostEffect();
    ShowBanner(true);
}

void GameController::PreGameOver() {
    // The tutorial cannot be lost.
    if (songID == core::kTutorialSongId) return;
    // Only a play can be lost: not a countdown, a pause, an ended song or a lost play.
    if (gameState() != GameState::PLAYING && gameState() != GameState::PAUSE_TUTORIAL) return;
    // onDie repeats while health stays at 0: the lose sequence starts once per life.
    if (!health().TakeLoseStart()) return;
    eng::LogInfo("PreGameOver");
    session_.Lose();
    boxNumPool.ReleaseAll();
    MapData* stage = mapData.Get();
    if (stage && !stage->listLoseAnimation.empty()) {
        isReady = false;
        PlayLoseAnimations();
    } else {
        OnLoseAnimationsDone();
    }
    if (MusicController* mc = musicController.Get()) mc->PauseMusic();
    ProgressionEvent("Fail");
}

void GameController::OnLoseAnimationsDone() {
    StopBGM();
    isReady = true;
    session_.OfferRevival();
}

void GameController::gameOver() {
    // The offer ends once: a late advert outcome after a skip or a time-out changes nothing.
    if (!session_.GameOver()) return;
    eng::LogInfo("GameOver");
    // A lost custom song stays for a replay; leaving to the menus drops it.
    if (LevelController* levels = Levels()) levels->ResetBoostEffect();
    ShowBanner(true);
}

void GameController::Revival() {
    if (gameState() != GameState::GAME_OVER || session_.finalGameOver() || session_.leaving()) return;
    eng::LogInfo("Revival");
    health().RefillFull();
    isReady = true;
    session_.Revive();
    StartCountdown(true);
}

bool GameController::BeginLeave(const char* what, PlaySession::Exit way) {
    if (!session_.Leave(way)) {
        eng::LogInfo(std::string(what) + ": the play is already being left");
        return false;
    }
    eng::LogInfo(what);
    return true;
}

void GameController::NextLevel() {
    if (!BeginLeave("NextLevel", PlaySession::Exit::Next)) return;
    ProgressionEvent("Complete");  // the song just played
    LevelController* levels = Levels();
    std::shared_ptr<Song> next = levels ? levels->NextSong() : nullptr;
    if (next) {
        if (levels->CanUnlockSong()) PlayerData::setSongStatus(next->id, 1);
        LoadNextPlay();
    } else {
        GoHome();
    }
    if (createForcedUpdateNotice) createForcedUpdateNotice();
}

void GameController::ReplayLevel() {
    if (!BeginLeave("ReplayLevel", PlaySession::Exit::Replay)) return;
    LevelController* levels = Levels();
    if (levels && levels->ReplaySong())
        LoadNextPlay();
    else
        GoHome();
}

void GameController::PreviousLevel() {
    if (!BeginLeave("PreviousLevel", PlaySession::Exit::Previous)) return;
    LevelController* levels = Levels();
    if (levels && levels->PreviousSong())
        LoadNextPlay();
    else
        GoHome();
}

void GameController::GoToHome() {
    if (BeginLeave("GoToHome", PlaySession::Exit::Home)) GoHome();
}

void GameController::StartLoadNextLevel() {
    if (nextSceneLoad) return;
    eng::LogInfo("StartLoadNextLevel: the next play loads in the background");
    nextSceneLoad = eng::SceneManager::LoadSceneAsync(kPlaySceneName);
    if (nextSceneLoad) nextSceneLoad->allowSceneActivation = false;
}

void GameController::LoadLevelWithAd() {
    if (BeginLeave("LoadLevelWithAd", PlaySession::Exit::Home)) LoadNextPlay();
}

void GameController::LoadNextPlay() {
    StartLoadNextLevel();  // every way here may not have started it
    StartRoutine(LoadLevelWithAdRoutine());
}

eng::Routine GameController::LoadLevelWithAdRoutine() {
    StartLoading();
    co_await eng::WaitSeconds(kLoadLevelWait);
    StopBGM();
    std::shared_ptr<eng::SceneLoadOperation> held = nextSceneLoad;
    auto release = [held] {
        if (held) held->allowSceneActivation = true;
        StartLoading();
    };
    co_await StartRoutine(InterstitialGate::Pass(Self(), std::move(release), true));
}

void GameController::GoHome() {
    // The menus are loaded directly: a held next play would never be released.
    DropHeldLoad();
    StopBGM();
    StartLoading();
    ShowBanner(true);
    StartRoutine(GoToHomeCor());
}

eng::Routine GameController::GoToHomeCor() {
    co_await eng::WaitSeconds(kGoHomeWait);
    LevelController* levels = Levels();
    std::string target = levels && levels->gameMode == GameMode::StoryMode ? "Home" : "LevelSelect";
    if (levels && !levels->eventId.empty()) target = levels->eventId;
    auto load = [target, self = Self<GameController>()] {
        if (eng::SceneManager::LoadScene(target)) {
            // Only once the menus are on their way: a player left here replays the same song.
            if (LevelController* levels = LevelController::ins.Get()) levels->ResetCustomSong();
            return;
        }
        // No such scene: uncover the screen and let the player choose again, rather than
        // leave the play covered for good.
        eng::LogError("The menus' scene '" + target + "' cannot be loaded");
        if (eng::LoadingOverlay* overlay = eng::CurrentLoadingOverlay()) overlay->EndLoading();
        if (GameController* gc = self.Get()) gc->session_.Stay();
    };
    co_await StartRoutine(InterstitialGate::Pass(Self(), std::move(load), true));
}

void GameController::ReloadScene() {
    eng::LogInfo("ReloadScene");
    session_.Leave(PlaySession::Exit::Reload);
    StopBGM();
    DropHeldLoad();
    eng::SceneManager::LoadScene(kPlaySceneName);
}

void GameController::DropHeldLoad() {
    if (!nextSceneLoad) return;
    eng::SceneManager::CancelLoad(nextSceneLoad);
    nextSceneLoad.reset();
}

void GameController::EndLoading() {
    if (eng::LoadingOverlay* overlay = eng::CurrentLoadingOverlay()) overlay->EndLoading();
}
void GameController::IncreasePlaySongCount() { PlayCounter::IncreasePlaySongCount(); }
void GameController::ShowBanner(bool shown) { eng::SetBannerShown(shown); }
void GameController::ProgressionEvent(const char* kind) {
    const int index = Levels() ? Levels()->currentSongId : 0;
    std::string status = kind;
    for (char& c : status) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The tutorial cannot be lost, wherever it stands in the list; any other song can.
    if (status == "fail" && songID == core::kTutorialSongId) return;
    std::optional<int> points;
    if (status != "start") points = score();
    eng::SendAnalytics(
        eng::ProgressionEvent(status, "song_index_" + StringUtils::ToText(index), points));
}
