#include "play/replay_game.h"

#include "audio/sound_manager.h"
#include "catalogue/level_controller.h"
#include "engine/platform/adverts.h"
#include "engine/platform/loading_overlay.h"
#include "engine/platform/log.h"
#include "play/game_controller.h"

namespace {

// The panel only opens over a lost play that has not ended yet.
GameController* LostPlay() {
    GameController* gc = GameController::THIS.Get();
    if (!gc || gc->gameState != GameState::GAME_OVER || gc->IsFinalGameOver() || gc->IsLeaving())
        return nullptr;
    return gc;
}

void EndLoading() {
    if (eng::LoadingOverlay* overlay = eng::CurrentLoadingOverlay()) overlay->EndLoading();
}

}  // namespace

void ReplayGame::OnEnable() {
    if (!LostPlay()) return;
    offerDecided_ = false;
    eng::Ref<ReplayGame> self = Self<ReplayGame>();
    if (TimeCountDown* count = txtCountDown.Get())
        count->StartRun(kCountSeconds, [self](bool finished) {
            if (ReplayGame* offer = self.Get()) offer->OnCountdownEnd(finished);
        }, [](int) {});
    const eng::AdvertService* ads = eng::CurrentAdvertService();
    if (!ads || !ads->IsRewardedInterstitialAdReady()) {
        eng::LogInfo("No rewarded advert is ready: the revive offer is skipped");
        Skip();
    } else if (!txtCountDown) {
        OnCountdownEnd(true);  // nothing to count on: the advert comes at once
    }
}

void ReplayGame::Hide() { gameObject().SetActive(false); }

void ReplayGame::Skip() {
    if (offerDecided_) return;
    offerDecided_ = true;
    Hide();
    if (GameController* gc = LostPlay()) gc->gameOver();
    if (TimeCountDown* count = txtCountDown.Get()) count->Stop();
}

void ReplayGame::OnCountdownEnd(bool) {
    if (offerDecided_) return;
    offerDecided_ = true;
    ShowAdsRewardToRevival();
    Hide();
}

void ReplayGame::ShowAdsRewardToRevival() {
    // Each outcome runs once, whichever comes first: the advert's or the time limit's.
    auto decided = std::make_shared<bool>(false);
    eng::Ref<ReplayGame> self = Self<ReplayGame>();
    auto finish = [decided, self](bool revived) {
        if (*decided) return;
        *decided = true;
        if (ReplayGame* offer = self.Get()) offer->waitingForAdvert_ = false;
        GameController* gc = LostPlay();
        if (revived && gc) {
            if (LevelController* levels = LevelController::ins.Get()) levels->AddScore(gc->score());
            gc->Revival();
            EndLoading();
            if (AudioManager2* sound = AudioManager2::Instance()) sound->StopBGM();
        } else {
            if (gc) gc->gameOver();
            EndLoading();
        }
    };
    eng::AdvertService* ads = eng::CurrentAdvertService();
    if (!ads) {
        finish(false);
        return;
    }
    waitingForAdvert_ = true;
    ads->ShowRewardedInterstitialAd([finish] { finish(true); }, [finish] { finish(false); },
                                    [finish] { finish(false); });
    // On the play, not on this panel: hiding the panel would end the wait.
    if (GameController* gc = GameController::THIS.Get(); gc && !*decided)
        gc->StartRoutine(GiveUpLater(decided, finish));
}

eng::Routine ReplayGame::GiveUpLater(std::shared_ptr<bool> decided,
                                     std::function<void(bool)> finish) {
    co_await eng::WaitRealSeconds(kAdvertTimeLimit);
    // An advert on screen reports when it closes: a reward the player has earned meanwhile
    // must not be lost to the limit.
    auto onScreen = [] {
        const eng::AdvertService* ads = eng::CurrentAdvertService();
        return ads && ads->FullScreenAdOnScreen();
    };
    if (!*decided && onScreen())
        co_await eng::WaitUntil([decided, onScreen] { return *decided || !onScreen(); });
    if (*decided) co_return;
    eng::LogWarning("The revive advert gave no outcome in time: the game is over");
    finish(false);
}
