// The end of a song, running out of health, the final game over and the revival, and the ways
// out of a play: the next, previous or same song through a held background load of "Game", or
// the menus; plus the hooks into the scene flow, adverts, analytics and play counters.
#include <cctype>
#include <optional>
#include <string>

#include "audio/sound_manager.h"
#include "catalogue/level_controller.h"
#include "core/interstitial_gate.h"
#include "core/player_data.h"
#include "core/string_utils.h"
#include "engine/platform/adverts.h"
#include "engine/platform/analytics.h"
#include "engine/platform/loading_overlay.h"
#include "engine/base/log.h"
#include "engine/object/scene.h"
#include "play/session/game_controller.h"
#include "play/session/play_flow.h"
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

void PlayFlow::EndSong() {
    eng::LogInfo("Song end. Start bonus time");
    play_.session().End();
    MapData* stage = play_.mapData.Get();
    if (stage && !stage->listEndAnimation.empty()) {
        play_.isReady = false;
        play_.cutScenes().PlayEndAnimations();
    } else {
        OnEndAnimationsDone();
    }
}

void PlayFlow::OnEndAnimationsDone() {
    StopBGM();
    play_.isReady = true;
    wonSongSinceHome = true;
    play_.session().Finish();
    StartLoadNextLevel();
    if (LevelController* levels = LevelController::ins.Get()) levels->ResetBoostEffect();
    ShowBanner(true);
}

void PlayFlow::PreGameOver() {
    // The tutorial cannot be lost.
    if (play_.songID == core::kTutorialSongId) return;
    // Only a play can be lost: not a countdown, a pause, an ended song or a lost play.
    if (play_.gameState() != GameState::PLAYING && play_.gameState() != GameState::PAUSE_TUTORIAL) return;
    // onDie repeats while health stays at 0: the lose sequence starts once per life.
    if (!play_.health().TakeLoseStart()) return;
    eng::LogInfo("PreGameOver");
    play_.session().Lose();
    play_.boxNumPool.ReleaseAll();
    MapData* stage = play_.mapData.Get();
    if (stage && !stage->listLoseAnimation.empty()) {
        play_.isReady = false;
        play_.cutScenes().PlayLoseAnimations();
    } else {
        OnLoseAnimationsDone();
    }
    if (MusicController* mc = play_.musicController.Get()) mc->PauseMusic();
    ProgressionEvent("Fail");
}

void PlayFlow::OnLoseAnimationsDone() {
    StopBGM();
    play_.isReady = true;
    play_.session().OfferRevival();
}

void PlayFlow::gameOver() {
    // The offer ends once: a late advert outcome after a skip or a time-out changes nothing.
    if (!play_.session().GameOver()) return;
    eng::LogInfo("GameOver");
    // A lost custom song stays for a replay; leaving to the menus drops it.
    if (LevelController* levels = LevelController::ins.Get()) levels->ResetBoostEffect();
    ShowBanner(true);
}

void PlayFlow::Revival() {
    if (play_.gameState() != GameState::GAME_OVER || play_.session().finalGameOver() || play_.session().leaving()) return;
    eng::LogInfo("Revival");
    play_.health().RefillFull();
    play_.isReady = true;
    play_.session().Revive();
    play_.motion().StartCountdown(true);
}

bool PlayFlow::BeginLeave(const char* what, PlaySession::Exit way) {
    if (!play_.session().Leave(way)) {
        eng::LogInfo(std::string(what) + ": the play is already being left");
        return false;
    }
    eng::LogInfo(what);
    return true;
}

void PlayFlow::NextLevel() {
    if (!BeginLeave("NextLevel", PlaySession::Exit::Next)) return;
    ProgressionEvent("Complete");  // the song just played
    LevelController* levels = LevelController::ins.Get();
    std::shared_ptr<Song> next = levels ? levels->NextSong() : nullptr;
    if (next) {
        if (levels->CanUnlockSong()) PlayerData::setSongStatus(next->id, 1);
        LoadNextPlay();
    } else {
        GoHome();
    }
    if (createForcedUpdateNotice) createForcedUpdateNotice();
}

void PlayFlow::ReplayLevel() {
    if (!BeginLeave("ReplayLevel", PlaySession::Exit::Replay)) return;
    LevelController* levels = LevelController::ins.Get();
    if (levels && levels->ReplaySong())
        LoadNextPlay();
    else
        GoHome();
}

void PlayFlow::PreviousLevel() {
    if (!BeginLeave("PreviousLevel", PlaySession::Exit::Previous)) return;
    LevelController* levels = LevelController::ins.Get();
    if (levels && levels->PreviousSong())
        LoadNextPlay();
    else
        GoHome();
}

void PlayFlow::GoToHome() {
    if (BeginLeave("GoToHome", PlaySession::Exit::Home)) GoHome();
}

void PlayFlow::StartLoadNextLevel() {
    if (nextSceneLoad) return;
    eng::LogInfo("StartLoadNextLevel: the next play loads in the background");
    nextSceneLoad = eng::SceneManager::LoadSceneAsync(kPlaySceneName);
    if (nextSceneLoad) nextSceneLoad->allowSceneActivation = false;
}

void PlayFlow::LoadLevelWithAd() {
    if (BeginLeave("LoadLevelWithAd", PlaySession::Exit::Home)) LoadNextPlay();
}

void PlayFlow::LoadNextPlay() {
    StartLoadNextLevel();  // every way here may not have started it
    play_.StartRoutine(LoadLevelWithAdRoutine());
}

eng::Routine PlayFlow::LoadLevelWithAdRoutine() {
    StartLoading();
    co_await eng::WaitSeconds(kLoadLevelWait);
    StopBGM();
    std::shared_ptr<eng::SceneLoadOperation> held = nextSceneLoad;
    auto release = [held] {
        if (held) held->allowSceneActivation = true;
        StartLoading();
    };
    co_await play_.StartRoutine(InterstitialGate::Pass(play_.Self(), std::move(release), true));
}

void PlayFlow::GoHome() {
    // The menus are loaded directly: a held next play would never be released.
    DropHeldLoad();
    StopBGM();
    StartLoading();
    ShowBanner(true);
    play_.StartRoutine(GoToHomeCor());
}

eng::Routine PlayFlow::GoToHomeCor() {
    co_await eng::WaitSeconds(kGoHomeWait);
    LevelController* levels = LevelController::ins.Get();
    std::string target = levels && levels->gameMode == GameMode::StoryMode ? "Home" : "LevelSelect";
    if (levels && !levels->eventId.empty()) target = levels->eventId;
    auto load = [target, self = play_.Self<GameController>()] {
        if (eng::SceneManager::LoadScene(target)) {
            // Only once the menus are on their way: a player left here replays the same song.
            if (LevelController* levels = LevelController::ins.Get()) levels->ResetCustomSong();
            return;
        }
        // No such scene: uncover the screen and let the player choose again, rather than
        // leave the play covered for good.
        eng::LogError("The menus' scene '" + target + "' cannot be loaded");
        if (eng::LoadingOverlay* overlay = eng::CurrentLoadingOverlay()) overlay->EndLoading();
        if (GameController* gc = self.Get()) gc->session().Stay();
    };
    co_await play_.StartRoutine(InterstitialGate::Pass(play_.Self(), std::move(load), true));
}

void PlayFlow::ReloadScene() {
    eng::LogInfo("ReloadScene");
    play_.session().Leave(PlaySession::Exit::Reload);
    StopBGM();
    DropHeldLoad();
    eng::SceneManager::LoadScene(kPlaySceneName);
}

void PlayFlow::DropHeldLoad() {
    if (!nextSceneLoad) return;
    eng::SceneManager::CancelLoad(nextSceneLoad);
    nextSceneLoad.reset();
}

void PlayFlow::ShowBanner(bool shown) { eng::SetBannerShown(shown); }
void PlayFlow::ProgressionEvent(const char* kind) {
    const int index = LevelController::ins.Get() ? LevelController::ins.Get()->currentSongId : 0;
    std::string status = kind;
    for (char& c : status) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The tutorial cannot be lost, wherever it stands in the list; any other song can.
    if (status == "fail" && play_.songID == core::kTutorialSongId) return;
    std::optional<int> points;
    if (status != "start") points = play_.judge().score;
    eng::SendAnalytics(
        eng::ProgressionEvent(status, "song_index_" + StringUtils::ToText(index), points));
}
