/*
 * Holds the hook through which callers reach the game's advert control, and the inert networks for
 * when none is configured. The provider is one process-wide function asked anew at each call, so
 * the control it returns may change or be null, and SetBannerShown does nothing when it is null.
 */
#include "engine/platform/adverts.h"

namespace eng {
namespace {

std::function<AdvertService*()>& Provider() {
    static std::function<AdvertService*()> provider;
    return provider;
}

class NeverLoaded final : public FullScreenAd {
public:
    void Show() override {}
};

class NoAdNetwork final : public AdNetwork {
public:
    void Initialize(std::function<void()> onInitialized) override {
        // Reports back before Initialize returns, so a caller waiting for initialisation still
        // moves on.
        if (onInitialized) onInitialized();
    }
    std::shared_ptr<FullScreenAd> Load(FullScreenAdKind, const std::string&,
                                       FullScreenAdEvents) override {
        // The caller gets a real object, yet its events are dropped: neither loading nor failure
        // is ever reported.
        return std::make_shared<NeverLoaded>();
    }
    void LoadBanner(const std::string&, std::function<void()>,
                    std::function<void(std::string)>) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    BannerSize bannerSize() const override { return {}; }
};

class NoPlacementNetwork final : public PlacementAdNetwork {
public:
    void Initialize(const std::string&, bool,
                    std::function<void(std::string, PlacementResult)>) override {}
    bool IsInitialized() const override { return false; }
    bool IsReady(std::string_view) const override { return false; }
    void Show(std::string_view) override {}
};

}  // namespace

AdvertService* CurrentAdvertService() {
    // An empty std::function throws when called, so a missing provider is tested for first.
    return Provider() ? Provider()() : nullptr;
}

void SetAdvertServiceProvider(std::function<AdvertService*()> provider) {
    Provider() = std::move(provider);
}

void SetBannerShown(bool shown) {
    AdvertService* ads = CurrentAdvertService();
    if (!ads) return;
    if (shown)
        ads->ShowBannerView();
    else
        ads->HideBannerView();
}

std::shared_ptr<AdNetwork> MakeNoAdNetwork() { return std::make_shared<NoAdNetwork>(); }
std::shared_ptr<PlacementAdNetwork> MakeNoPlacementNetwork() {
    return std::make_shared<NoPlacementNetwork>();
}

}  // namespace eng
