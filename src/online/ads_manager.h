#pragma once
// The one advert controller: interstitials behind a gate of intervals and a play-count
// threshold, rewarded adverts with their fall-backs, rewarded interstitials and the bottom
// banner, over two advert networks. Every report of a network reaches it through the
// main-thread queue, in the order sent. Each request is one show session holding its callbacks:
// the first outcome runs once and clears them all; reports of an advert that is not the one
// showing are dropped. While a full-screen advert shows, further full-screen requests are
// refused. A load that fails is tried again later, each wait twice the last (kFirstRetry up to
// kMaxRetry seconds).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/platform/adverts.h"
#include "engine/time/routine.h"
#include "online/banner_area.h"

class AdsManager : public eng::Component, public eng::AdvertService {
public:
    static constexpr float kFirstRetry = 2.0f;
    static constexpr float kMaxRetry = 64.0f;
    static constexpr float kRewardQuiet = 5.0f;  // no interstitial this soon after a reward
    static constexpr float kAdVolume = 0.5f;

    // The placed controller; the first one placed stays, later ones destroy themselves.
    static inline eng::Ref<AdsManager> ins;
    // `ins`, made with networks that have nothing to show when none was placed.
    static AdsManager* Get();

    // Settings of the placed controller (identifiers at the networks, names for ad events).
    std::string BANNER_UNIT_ID = "house-banner";
    std::string INTERSTITIAL_UNIT_ID = "house-interstitial";
    std::string REWARDED_UNIT_ID = "house-rewarded";
    std::string REWARDED_INTERSTITIAL_UNIT_ID = "house-rewarded-interstitial";
    std::string SECOND_NETWORK_GAME_ID = "none";
    std::string SECOND_NETWORK_REWARDED_PLACEMENT = "rewardedVideo";
    std::string FIRST_NETWORK_SDK_NAME = "house";
    std::string SECOND_NETWORK_SDK_NAME = "none";
    std::string SECOND_NETWORK_REWARDED_LABEL = "rewardedVideo";
    bool showByRate = false;
    bool preferSecondNetwork = false;
    int secondNetworkRatePercent = 50;
    // Set before the controller starts; none: a network with nothing to show.
    std::shared_ptr<eng::AdNetwork> firstNetwork;
    std::shared_ptr<eng::PlacementAdNetwork> secondNetwork;

    bool isShowBanner = false;
    bool rewardEarned = false;
    double lastMainAdTime = -1000000.0;
    double lastAdTime = 0.0;
    double lastRewardTime = 0.0;

    // AdvertService.
    void ShowAdsAndLoading(bool isMain, std::function<void(bool)> onShown,
                           std::function<void()> onClosed) override;
    void ShowRewardedAd(std::function<void()> success, std::function<void()> fail,
                        std::function<void()> skip, bool isHideLoading) override;
    void ShowRewardedInterstitialAd(std::function<void()> success, std::function<void()> fail,
                                    std::function<void()> skip) override;
    bool IsRewardedInterstitialAdReady() const override;
    bool FullScreenAdOnScreen() const override { return showing_ && showing_->presented; }
    void ShowBannerView() override;
    void HideBannerView() override;

    // Whether the second network is tried first, for a draw of 0..99 when showing by rate.
    static bool SecondNetworkFirst(bool showByRate, bool preferSecond, int ratePercent, int draw);

    bool isInterstitialReady() const;
    bool CanShowFullScreenAd(bool isMain) const;
    bool showingFullScreen() const { return showing_.has_value(); }
    bool firstNetworkInitialized() const { return initialized_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    enum Slot { kInterstitial, kRewarded, kRewardedInterstitial, kSlots };
    // Why the advert on screen was shown, which decides what its end means.
    enum class Purpose { Interstitial, RewardFallback, Rewarded, RewardedInterstitial };
    enum class Source { First, SecondDefault, SecondRewarded };
    struct Loaded {
        std::uint64_t serial = 0;
        std::shared_ptr<eng::FullScreenAd> ad;
        bool ready = false;
        int failures = 0;
    };
    struct Showing {
        Source source;
        Purpose purpose;
        std::uint64_t serial = 0;
        std::shared_ptr<eng::FullScreenAd> ad;  // kept alive until it closes
        bool presented = false;
    };
    struct Session {
        std::function<void()> closed, success, fail, skip;
        bool hideLoadingOnSuccess = false;
        bool isReward = false;
        void Clear() { closed = success = fail = skip = nullptr; }
    };

    void Init();
    void AfterFirstNetworkInitialized();
    void Request(Slot slot);
    void RetryLater(Slot slot);
    void RequestBanner();
    void OnBannerLoaded();

    bool ShowFirstInterstitial(Purpose purpose);
    bool ShowSecondDefault(Purpose purpose);
    bool ShowInterstitialIfAllowed(bool isMain, std::function<void()> closed);
    void OnFullScreenAdClosed();

    // Outcomes of the current session: each runs at most once, and the first clears them all.
    void Reward();
    void RewardSkip();
    void RewardError();
    void Outcome(std::function<void()> Session::*which);

    // Reports of the networks, on the main thread.
    void OnLoaded(Slot slot, std::uint64_t serial);
    void OnFailedToLoad(Slot slot, std::uint64_t serial, const std::string& error);
    void OnPresented(std::uint64_t serial);
    void OnFailedToPresent(std::uint64_t serial, const std::string& error);
    void OnEarnedReward(std::uint64_t serial);
    void OnPaid(std::uint64_t serial);
    void OnClosed(std::uint64_t serial);
    void OnPlacementFinished(const std::string& placement, eng::PlacementResult result);
    bool IsShowing(std::uint64_t serial) const;
    eng::Routine RetryAfter(Slot slot, std::uint64_t serial, float seconds);

    // Wraps a report so it runs on the main thread, and not at all once this controller is gone.
    template <class... A>
    std::function<void(A...)> OnMain(std::function<void(AdsManager&, A...)> handler);

    void AdEvent(const char* action, const char* type, const std::string& network,
                 const std::string& placement);
    double Now() const;

    std::array<Loaded, kSlots> slots_;
    std::optional<Showing> showing_;
    Session session_;
    std::uint64_t nextSerial_ = 1;
    bool initialized_ = false;
    bool bannerRequested_ = false;
    bool bannerLoaded_ = false;
    bool primary_ = false;
    bool enabledOnce_ = false;
};
