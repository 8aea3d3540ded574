#pragma once
// Adverts, on two sides. What the game asks of its advert control (AdvertService: the one
// interstitial gate of scene changes, rewarded adverts, the banner), reached through a provider
// so that menus and play need not know the control. And what the control drives: two kinds of
// advert network. A network may report from any thread; the control hands every report to the
// main thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class AdvertService {
public:
    virtual ~AdvertService() = default;
    // onShown runs once, at once: true when an advert is being shown. onClosed runs once
    // after a shown advert closes, never when none was shown.
    virtual void ShowAdsAndLoading(bool isMain, std::function<void(bool shown)> onShown,
                                   std::function<void()> onClosed) = 0;
    // Exactly one of the three outcomes follows.
    virtual void ShowRewardedAd(std::function<void()> success, std::function<void()> fail,
                                std::function<void()> skip, bool isHideLoading) = 0;
    virtual void ShowRewardedInterstitialAd(std::function<void()> success,
                                            std::function<void()> fail,
                                            std::function<void()> skip) = 0;
    virtual bool IsRewardedInterstitialAdReady() const = 0;
    // A full-screen advert has reported that it is on screen and has not closed yet: its
    // outcome comes when the player closes it, however long that takes.
    virtual bool FullScreenAdOnScreen() const { return false; }
    virtual void ShowBannerView() = 0;
    virtual void HideBannerView() = 0;
};

// The advert control, made on demand by the installed provider; null when none is installed.
AdvertService* CurrentAdvertService();
void SetAdvertServiceProvider(std::function<AdvertService*()> provider);
// Shows or hides the banner of the current advert control; nothing without one.
void SetBannerShown(bool shown);

// ---- The networks ----

// What one full-screen advert reports. Any of these may be called on any thread.
struct FullScreenAdEvents {
    std::function<void()> onLoaded;
    std::function<void(std::string error)> onFailedToLoad;
    std::function<void()> onPresented;
    std::function<void(std::string error)> onFailedToPresent;
    std::function<void()> onEarnedReward;
    std::function<void()> onPaid;
    std::function<void()> onClosed;
};

enum class FullScreenAdKind { Interstitial, Rewarded, RewardedInterstitial };

// A single-use advert: loaded once (its events say when), shown at most once.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual void Show() = 0;  // main thread; its events report how it went
};

struct BannerSize {
    int width = 0;  // pixels
    int height = 0;
};

// A network with a bottom banner and full-screen adverts of the three kinds.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void SetAdVolume(float volume) {}
    // Starts loading; the advert's events report the outcome.
    virtual std::shared_ptr<FullScreenAd> Load(FullScreenAdKind kind, const std::string& unitId,
                                               FullScreenAdEvents events) = 0;
    // Creates and loads the banner, hidden until shown.
    virtual void LoadBanner(const std::string& unitId, std::function<void()> onLoaded,
                            std::function<void(std::string error)> onFailed) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual BannerSize bannerSize() const = 0;
};

// A network of named placements that reports how each shown placement finished.
enum class PlacementResult { Failed, Skipped, Finished };

class PlacementAdNetwork {
public:
    static constexpr const char* kDefaultPlacement = "video";
    virtual ~PlacementAdNetwork() = default;
    virtual void Initialize(const std::string& gameId, bool testMode,
                            std::function<void(std::string placement, PlacementResult)> onFinish) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(std::string_view placement) const = 0;
    virtual void Show(std::string_view placement) = 0;
};

// Networks with nothing to show, for where none is configured.
std::shared_ptr<AdNetwork> MakeNoAdNetwork();
std::shared_ptr<PlacementAdNetwork> MakeNoPlacementNetwork();

}  // namespace eng
