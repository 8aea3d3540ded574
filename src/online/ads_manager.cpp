/*
 * Drives adverts from request to outcome over two networks. The first network's full-screen
 * adverts are loaded ahead into slots, and each load gets a fresh serial that its later reports
 * carry. A show request stores its callbacks in the session and records the advert in `showing_`;
 * the network's reports then come back through the main-thread queue, are matched against
 * `showing_`, and end in one outcome that empties the session. Closing times, reward times and the
 * play count decide when the next interstitial may show. The banner is hidden around interstitials
 * and rewarded adverts and brought back by their callbacks.
 */
#include "online/ads_manager.h"

#include <algorithm>
#include <cmath>

#include "core/game_constants.h"
#include "core/play_counter.h"
#include "core/singleton.h"
#include "core/string_utils.h"
#include "engine/platform/analytics.h"
#include "engine/platform/loading_overlay.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/time/main_thread.h"
#include "engine/time/time.h"

namespace {

// Action and type names for the ad events. Rewarded interstitials that cannot show are reported
// under the rewarded type too.
constexpr const char* kShow = "show";
constexpr const char* kFailedShow = "failed_show";
constexpr const char* kInterstitialType = "interstitial";
constexpr const char* kRewardedType = "rewarded_video";

// Does nothing when no overlay is current, so the advert flow also runs without one.
void StartOverlay() {
    if (eng::LoadingOverlay* o = eng::CurrentLoadingOverlay()) o->StartLoading();
}
void EndOverlay() {
    if (eng::LoadingOverlay* o = eng::CurrentLoadingOverlay()) o->EndLoading();
}

}  // namespace

// ---- Creation ----

AdsManager* AdsManager::Get() {
    // The new component enters `ins` through OnEnable, so the result is read back from `ins` and
    // is null if nothing could be made.
    if (AdsManager* m = ins.Get()) return m;
    if (eng::GameObject* go = eng::CreateObject("AdsManager")) go->AddComponent<AdsManager>();
    return ins.Get();
}

// Awake overwrites both networks, so real ones have to be set after it and before Start, which
// hands them to Init.
void AdsManager::Awake() {
    firstNetwork = eng::MakeNoAdNetwork();
    secondNetwork = eng::MakeNoPlacementNetwork();
}

// Enabling can happen again later; the contest for `ins` is settled the first time and its result
// stays in `primary_`.
void AdsManager::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    primary_ = KeepFirstInstance(ins, this);
}

// A duplicate controller must not initialise the networks or load adverts, so it stops here.
void AdsManager::Start() {
    if (primary_) Init();
}

// The returned function may be called from a network's own thread. Arguments are copied into the
// queued task because they may be gone by the time it runs, and the reference is resolved there,
// on the main thread, so a controller destroyed in between is noticed.
template <class... A>
std::function<void(A...)> AdsManager::OnMain(std::function<void(AdsManager&, A...)> handler) {
    eng::Ref<AdsManager> self = Self<AdsManager>();
    return [self, handler](A... args) {
        eng::PostToMainThread([self, handler, args...] {
            if (AdsManager* m = self.Get()) handler(*m, args...);
        });
    };
}

void AdsManager::Init() {
    // The networks may have been set to null since Awake; the calls below need both to exist.
    if (!firstNetwork) firstNetwork = eng::MakeNoAdNetwork();
    if (!secondNetwork) secondNetwork = eng::MakeNoPlacementNetwork();
    firstNetwork->Initialize(OnMain<>(std::function<void(AdsManager&)>(
        [](AdsManager& m) { m.AfterFirstNetworkInitialized(); })));
    firstNetwork->SetAdVolume(kAdVolume);
    secondNetwork->Initialize(
        SECOND_NETWORK_GAME_ID, GameConstants::TEST_MODE,
        OnMain<std::string, eng::PlacementResult>(
            std::function<void(AdsManager&, std::string, eng::PlacementResult)>(
                [](AdsManager& m, std::string placement, eng::PlacementResult result) {
                    m.OnPlacementFinished(placement, result);
                })));
}

// Nothing is loaded before the first network reports that it is ready. The banner call makes the
// banner request, and all three slots start loading so that an advert is at hand when asked for.
void AdsManager::AfterFirstNetworkInitialized() {
    initialized_ = true;
    ShowBannerView();
    Request(kInterstitial);
    Request(kRewarded);
    Request(kRewardedInterstitial);
}

// The single clock behind the interval checks and the stamps they compare with; the stamps mean
// nothing against another clock.
double AdsManager::Now() const {
    return eng::Time::realtimeSinceStartup();
}

void AdsManager::AdEvent(const char* action, const char* type, const std::string& network,
                         const std::string& placement) {
    eng::SendAnalytics(eng::AdEvent(action, type, network, placement));
}

// ---- Loading ----

void AdsManager::Request(Slot slot) {
    // Indexed by Slot, so the order here must match the enum.
    static constexpr eng::FullScreenAdKind kKinds[kSlots] = {
        eng::FullScreenAdKind::Interstitial, eng::FullScreenAdKind::Rewarded,
        eng::FullScreenAdKind::RewardedInterstitial};
    const std::string& unit = slot == kInterstitial ? INTERSTITIAL_UNIT_ID
                              : slot == kRewarded   ? REWARDED_UNIT_ID
                                                    : REWARDED_INTERSTITIAL_UNIT_ID;
    // The new serial makes reports and waiting retries of the slot's earlier load stale.
    // `failures` is left alone, since a retry also comes through here and the growing wait must
    // carry on.
    Loaded& l = slots_[slot];
    l.serial = nextSerial_++;
    l.ready = false;
    const std::uint64_t serial = l.serial;
    using H = std::function<void(AdsManager&)>;
    using HText = std::function<void(AdsManager&, std::string)>;
    eng::FullScreenAdEvents ev;
    ev.onLoaded = OnMain<>(H([slot, serial](AdsManager& m) { m.OnLoaded(slot, serial); }));
    ev.onFailedToLoad = OnMain<std::string>(HText(
        [slot, serial](AdsManager& m, std::string e) { m.OnFailedToLoad(slot, serial, e); }));
    // From here on the events carry the serial alone: they concern the advert on screen, which may
    // no longer be the one held by its slot.
    ev.onPresented = OnMain<>(H([serial](AdsManager& m) { m.OnPresented(serial); }));
    ev.onFailedToPresent = OnMain<std::string>(
        HText([serial](AdsManager& m, std::string e) { m.OnFailedToPresent(serial, e); }));
    ev.onEarnedReward = OnMain<>(H([serial](AdsManager& m) { m.OnEarnedReward(serial); }));
    ev.onPaid = OnMain<>(H([serial](AdsManager& m) { m.OnPaid(serial); }));
    ev.onClosed = OnMain<>(H([serial](AdsManager& m) { m.OnClosed(serial); }));
    // Replaces the slot's reference to the previous advert. One that is still showing lives on
    // through `showing_`.
    l.ad = firstNetwork->Load(kKinds[slot], unit, std::move(ev));
}

void AdsManager::OnLoaded(Slot slot, std::uint64_t serial) {
    Loaded& l = slots_[slot];
    // A newer request has taken over the slot, and this result belongs to the one before.
    if (l.serial != serial) return;
    l.ready = true;
    // The next failure starts again from the shortest wait.
    l.failures = 0;
    if (slot == kRewardedInterstitial) eng::LogInfo("Rewarded interstitial ad loaded");
}

void AdsManager::OnFailedToLoad(Slot slot, std::uint64_t serial, const std::string& error) {
    if (slots_[slot].serial != serial) return;
    eng::LogInfo("Fail to load an advert (" + error + "). Try load again");
    RetryLater(slot);
}

void AdsManager::RetryLater(Slot slot) {
    Loaded& l = slots_[slot];
    // Doubles from 2 seconds up to the cap: with 0 failures so far the wait is 2, with 1 it is 4,
    // with 5 it is 64, and with 6 the product 128 is cut to 64. Limiting the exponent to 8 keeps
    // the power small however long the failures go on.
    const float wait = std::min(kMaxRetry, kFirstRetry * std::ldexp(1.0f, std::min(l.failures, 8)));
    ++l.failures;
    StartRoutine(RetryAfter(slot, l.serial, wait));
}

// The parameters are taken by value because they are used after the wait, when the caller's
// variables are gone.
eng::Routine AdsManager::RetryAfter(Slot slot, std::uint64_t serial, float seconds) {
    co_await eng::WaitRealSeconds(seconds);
    // A newer request in the meantime makes this one moot.
    if (slots_[slot].serial == serial) Request(slot);
}

// Speaks for the first network alone; the second may still have an advert when this is false.
bool AdsManager::isInterstitialReady() const {
    return slots_[kInterstitial].ready;
}

bool AdsManager::IsRewardedInterstitialAdReady() const {
    return slots_[kRewardedInterstitial].ready;
}

// ---- Banner ----

void AdsManager::RequestBanner() {
    // The flag is never reset, so the banner is requested once in the controller's life.
    if (bannerRequested_) return;
    bannerRequested_ = true;
    firstNetwork->LoadBanner(
        BANNER_UNIT_ID,
        OnMain<>(std::function<void(AdsManager&)>([](AdsManager& m) { m.OnBannerLoaded(); })),
        OnMain<std::string>(std::function<void(AdsManager&, std::string)>(
            [](AdsManager&, std::string e) { eng::LogInfo("Fail to load banner " + e); })));
}

// Show and hide calls made during the load left their wish in `isShowBanner`; the last one is
// carried out now.
void AdsManager::OnBannerLoaded() {
    bannerLoaded_ = true;
    if (isShowBanner)
        ShowBannerView();
    else
        HideBannerView();
}

void AdsManager::ShowBannerView() {
    eng::LogDebug("showBannerView");
    // Recorded before the early returns, so that OnBannerLoaded knows to show the banner when it
    // arrives.
    isShowBanner = true;
    if (!bannerRequested_) {
        RequestBanner();
        return;
    }
    if (!bannerLoaded_) return;
    firstNetwork->ShowBanner();
    const eng::BannerSize size = firstNetwork->bannerSize();
    eng::LogDebug("Banner size " + StringUtils::ToText(size.width) + "x" +
                  StringUtils::ToText(size.height));
    // Publishes the banner's height as a share of its width: 320 by 50 gives 0.15625. A width of
    // zero would divide by zero, so the old ratio stays.
    if (size.width > 0)
        BannerArea::heightDevideWidth =
            static_cast<float>(size.height) / static_cast<float>(size.width);
}

void AdsManager::HideBannerView() {
    eng::LogDebug("Hide banner view");
    // Before the load there is nothing to hide, and clearing the wish below is enough. A ratio of
    // 0 means the banner takes no room.
    if (bannerLoaded_) {
        firstNetwork->HideBanner();
        BannerArea::heightDevideWidth = 0.0f;
    }
    isShowBanner = false;
}

// ---- Interstitials ----

bool AdsManager::CanShowFullScreenAd(bool isMain) const {
    // Three conditions must hold: the interval for this kind of request has passed, the last
    // reward is at least kRewardQuiet seconds old, and enough songs were played. With an interval
    // of 40, a request after 39 seconds is refused and one after 40 passes. The starting stamps
    // matter too: `lastAdTime` begins at 0, so other requests first wait a full interval from
    // startup, while `lastMainAdTime` lies far in the past.
    const double now = Now();
    const double last = isMain ? lastMainAdTime : lastAdTime;
    const int interval = isMain ? GameConstants::TBTAVIDEO : GameConstants::TBTAVIDEO2;
    if (static_cast<float>(now - last) < static_cast<float>(interval)) return false;
    if (now - lastRewardTime < kRewardQuiet) return false;
    return PlayCounter::GetPlaySongCount() >= GameConstants::NTPGCSADS;
}

bool AdsManager::SecondNetworkFirst(bool showByRate, bool preferSecond, int ratePercent, int draw) {
    // With a rate of 30, draws 0 to 29 put the second network first and 30 to 99 the first one. A
    // rate of 0 never picks the second, 100 always does.
    return showByRate ? draw < ratePercent : preferSecond;
}

bool AdsManager::ShowFirstInterstitial(Purpose purpose) {
    Loaded& l = slots_[kInterstitial];
    if (!l.ready) return false;
    eng::LogInfo("The first network's interstitial is ready and shown");
    // Must come before Request, which gives the slot a new serial; the reports of this advert
    // still carry the old one.
    showing_ = Showing{Source::First, purpose, l.serial, l.ad};
    std::shared_ptr<eng::FullScreenAd> ad = l.ad;
    ad->Show();
    // The replacement starts loading at once, and this also clears `ready` so the same advert is
    // not shown twice.
    Request(kInterstitial);
    AdEvent(kShow, kInterstitialType, FIRST_NETWORK_SDK_NAME, INTERSTITIAL_UNIT_ID);
    return true;
}

bool AdsManager::ShowSecondDefault(Purpose purpose) {
    const char* placement = eng::PlacementAdNetwork::kDefaultPlacement;
    if (!secondNetwork->IsInitialized() || !secondNetwork->IsReady(placement)) return false;
    eng::LogInfo("The second network's advert is ready and shown");
    // Serial 0 belongs to no load, as numbering starts at 1. This network's reports are matched by
    // placement instead.
    showing_ = Showing{Source::SecondDefault, purpose, 0, nullptr};
    secondNetwork->Show(placement);
    AdEvent(kShow, kInterstitialType, SECOND_NETWORK_SDK_NAME, SECOND_NETWORK_GAME_ID);
    return true;
}

// `onShown` hears whether an advert came up; `onClosed` runs after one that did, once the banner
// is back. A refused request gets `onShown(false)` and no `onClosed`.
void AdsManager::ShowAdsAndLoading(bool isMain, std::function<void(bool)> onShown,
                                   std::function<void()> onClosed) {
    if (showing_) {
        eng::LogInfo("A full-screen advert is showing; the interstitial request is refused");
        if (onShown) onShown(false);
        return;
    }
    if (!CanShowFullScreenAd(isMain)) {
        if (onShown) onShown(false);
        return;
    }
    const bool shown = ShowInterstitialIfAllowed(isMain, [this, onClosed] {
        ShowBannerView();
        if (onClosed) onClosed();
    });
    if (shown) {
        StartOverlay();
        HideBannerView();
    }
    if (onShown) onShown(shown);
    // The session was already cleared, so no closing callback runs; this ends the overlay and
    // stamps both times, which makes the next attempt wait its interval.
    if (!shown) OnFullScreenAdClosed();
    if (!isMain) eng::SendAnalytics(eng::DesignEvent("Ads:ShowAds:NotMain", 1.0f));
}

bool AdsManager::ShowInterstitialIfAllowed(bool isMain, std::function<void()> closed) {
    session_ = Session{};
    session_.closed = std::move(closed);
    int draw = 0;
    if (showByRate) {
        eng::LogInfo("Show ads by rate ");
        draw = eng::GlobalRandom().Range(0, 100);
    }
    const bool secondFirst =
        SecondNetworkFirst(showByRate, preferSecondNetwork, secondNetworkRatePercent, draw);
    eng::LogInfo(secondFirst ? "The second network goes first" : "The second network goes later");
    // The second choice is tried only if the first has nothing ready, since `||` stops at the
    // first success.
    const bool shown = secondFirst ? ShowSecondDefault(Purpose::Interstitial) ||
                                         ShowFirstInterstitial(Purpose::Interstitial)
                                   : ShowFirstInterstitial(Purpose::Interstitial) ||
                                         ShowSecondDefault(Purpose::Interstitial);
    if (!shown) {
        eng::LogInfo("Neither network has an interstitial ready");
        // Drops the closing callback, so the caller's OnFullScreenAdClosed finds nothing to run.
        session_.Clear();
        AdEvent(kFailedShow, kInterstitialType, FIRST_NETWORK_SDK_NAME, INTERSTITIAL_UNIT_ID);
    }
    return shown;
}

// Shared end of interstitials, including those that failed to present and those standing in for a
// rewarded advert. Both stamps move, so either kind delays the other, and they move before the
// callback, which may ask for another advert.
void AdsManager::OnFullScreenAdClosed() {
    EndOverlay();
    lastMainAdTime = lastAdTime = Now();
    Outcome(&Session::closed);
}

// ---- Rewarded adverts ----

void AdsManager::ShowRewardedAd(std::function<void()> success, std::function<void()> fail,
                                std::function<void()> skip, bool isHideLoading) {
    // Refused before the session is touched, because it still holds the callbacks of the advert on
    // screen.
    if (showing_) {
        eng::LogInfo("A full-screen advert is showing; the rewarded request is refused");
        if (fail) fail();
        return;
    }
    HideBannerView();
    session_ = Session{};
    // Stamping the reward time starts the quiet period that CanShowFullScreenAd checks. Without
    // `isHideLoading` the overlay is not ended here.
    session_.success = [this, success, isHideLoading] {
        if (success) success();
        ShowBannerView();
        if (isHideLoading) EndOverlay();
        lastRewardTime = Now();
    };
    session_.fail = [this, fail] {
        if (fail) fail();
        ShowBannerView();
    };
    session_.skip = [this, skip] {
        if (skip) skip();
        ShowBannerView();
    };
    rewardEarned = false;

    Loaded& rewarded = slots_[kRewarded];
    if (rewarded.ready) {
        showing_ = Showing{Source::First, Purpose::Rewarded, rewarded.serial, rewarded.ad};
        // Marked used but not reloaded yet: the next load starts when this advert closes or fails
        // to present.
        rewarded.ready = false;
        showing_->ad->Show();
        StartOverlay();
        return;
    }
    if (secondNetwork->IsInitialized() &&
        secondNetwork->IsReady(SECOND_NETWORK_REWARDED_PLACEMENT)) {
        showing_ = Showing{Source::SecondRewarded, Purpose::Rewarded, 0, nullptr};
        secondNetwork->Show(SECOND_NETWORK_REWARDED_PLACEMENT);
        StartOverlay();
        return;
    }
    // In place of a rewarded advert an interstitial may show; its end grants the reward.
    session_.closed = session_.success;
    // These calls skip the interval gate and the rate draw, as the player asked for this advert.
    if (ShowFirstInterstitial(Purpose::RewardFallback) ||
        ShowSecondDefault(Purpose::RewardFallback)) {
        StartOverlay();
        return;
    }
    session_.closed = nullptr;
    // Runs the caller's `fail` and brings the banner back. The new request after it makes any
    // waiting retry for the slot stale.
    Outcome(&Session::fail);
    Request(kRewarded);
    AdEvent(kFailedShow, kRewardedType, FIRST_NETWORK_SDK_NAME, REWARDED_UNIT_ID);
    eng::LogInfo("No video available");
}

// Has no fall-back: without a loaded advert it fails at once and asks for a new one. The banner is
// left as it is.
void AdsManager::ShowRewardedInterstitialAd(std::function<void()> success,
                                            std::function<void()> fail,
                                            std::function<void()> skip) {
    if (showing_) {
        eng::LogInfo("A full-screen advert is showing; the rewarded request is refused");
        if (fail) fail();
        return;
    }
    session_ = Session{};
    session_.success = std::move(success);
    session_.fail = std::move(fail);
    session_.skip = std::move(skip);
    rewardEarned = false;
    Loaded& l = slots_[kRewardedInterstitial];
    if (l.ready) {
        StartOverlay();
        showing_ = Showing{Source::First, Purpose::RewardedInterstitial, l.serial, l.ad};
        l.ready = false;
        showing_->ad->Show();
        return;
    }
    Outcome(&Session::fail);
    Request(kRewardedInterstitial);
    AdEvent(kFailedShow, kRewardedType, FIRST_NETWORK_SDK_NAME, REWARDED_INTERSTITIAL_UNIT_ID);
    eng::LogInfo("No reward full video available");
}

void AdsManager::Outcome(std::function<void()> Session::*which) {
    // The callback is copied out and the session cleared before it runs, because it may start a
    // new session that a later Clear would wipe. A second outcome finds an empty function and does
    // nothing.
    std::function<void()> run = session_.*which;
    session_.Clear();
    if (run) run();
}

// Unlike the skip and error outcomes, this leaves the overlay to the success callback.
void AdsManager::Reward() {
    Outcome(&Session::success);
    rewardEarned = true;
}

void AdsManager::RewardSkip() {
    Outcome(&Session::skip);
    EndOverlay();
}

void AdsManager::RewardError() {
    Outcome(&Session::fail);
    EndOverlay();
}

// ---- Reports of the advert on screen ----

bool AdsManager::IsShowing(std::uint64_t serial) const {
    // Serials are not reused, so a late report from an earlier advert cannot match the current
    // one.
    return showing_ && showing_->source == Source::First && showing_->serial == serial;
}

void AdsManager::OnPresented(std::uint64_t serial) {
    if (!IsShowing(serial)) return;
    // Separates an advert truly on screen from one merely asked to show; FullScreenAdOnScreen
    // needs both.
    showing_->presented = true;
    if (showing_->purpose == Purpose::RewardedInterstitial)
        eng::LogInfo("Rewarded interstitial ad has presented.");
}

void AdsManager::OnFailedToPresent(std::uint64_t serial, const std::string& error) {
    if (!IsShowing(serial)) return;
    // Copied out because the reset destroys it. The reset comes before the callbacks so that they
    // can request another advert without being refused.
    const Purpose purpose = showing_->purpose;
    showing_.reset();
    eng::LogInfo("An advert has failed to present: " + error);
    switch (purpose) {
        case Purpose::Interstitial:
            // Treated as a close, so the caller waiting on `onClosed` carries on. No reload is
            // needed, as showing already requested one.
            OnFullScreenAdClosed();
            break;
        case Purpose::RewardFallback:
            // Here `closed` holds the success callback, which must not run for an advert that
            // never appeared.
            session_.closed = nullptr;
            RewardError();
            break;
        case Purpose::Rewarded:
            Request(kRewarded);
            RewardError();
            break;
        case Purpose::RewardedInterstitial:
            Request(kRewardedInterstitial);
            RewardError();
            break;
    }
}

void AdsManager::OnEarnedReward(std::uint64_t serial) {
    if (!IsShowing(serial)) return;
    rewardEarned = true;
    // A rewarded interstitial pays out at once; a plain rewarded advert just sets the flag and
    // pays when it closes.
    if (showing_->purpose == Purpose::RewardedInterstitial) Reward();
}

void AdsManager::OnPaid(std::uint64_t serial) {
    if (IsShowing(serial)) eng::LogInfo("An advert has received a paid event.");
}

void AdsManager::OnClosed(std::uint64_t serial) {
    if (!IsShowing(serial)) {
        eng::LogInfo("A close report of an advert that is not showing is dropped");
        return;
    }
    const Purpose purpose = showing_->purpose;
    showing_.reset();
    switch (purpose) {
        case Purpose::Interstitial:
        case Purpose::RewardFallback:
            OnFullScreenAdClosed();
            break;
        case Purpose::Rewarded:
            Request(kRewarded);
            eng::LogInfo("Done reward video. Try load again");
            // Relies on the earned report arriving before the close, which the queue's order
            // preserves.
            if (rewardEarned) {
                Reward();
                AdEvent(kShow, kRewardedType, FIRST_NETWORK_SDK_NAME, REWARDED_UNIT_ID);
            } else {
                RewardSkip();
            }
            break;
        case Purpose::RewardedInterstitial:
            eng::LogInfo("Rewarded interstitial ad has dismissed presentation.");
            Request(kRewardedInterstitial);
            // If the reward was earned, its callback has already run and the close has nothing
            // left to do.
            if (!rewardEarned) RewardSkip();
            break;
    }
}

// These reports have no serial, so the source and placement must agree with what is showing. A
// default-placement report during a rewarded one compares false with true and is dropped.
void AdsManager::OnPlacementFinished(const std::string& placement, eng::PlacementResult result) {
    if (!showing_ || showing_->source == Source::First) return;
    const bool rewardedPlacement = placement == SECOND_NETWORK_REWARDED_PLACEMENT;
    if (rewardedPlacement != (showing_->source == Source::SecondRewarded)) return;
    showing_.reset();
    // For the default placement the result is not consulted: any end counts as a close, which also
    // grants the reward when it stood in for a rewarded advert.
    if (!rewardedPlacement) {
        OnFullScreenAdClosed();
        return;
    }
    switch (result) {
        case eng::PlacementResult::Failed:
            RewardError();
            break;
        case eng::PlacementResult::Skipped:
            eng::LogInfo("The ad was skipped before reaching the end.");
            RewardSkip();
            break;
        case eng::PlacementResult::Finished:
            eng::LogInfo("The ad was successfully shown.");
            Reward();
            AdEvent(kShow, kRewardedType, SECOND_NETWORK_SDK_NAME, SECOND_NETWORK_REWARDED_LABEL);
            break;
    }
}
