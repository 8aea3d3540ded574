#pragma once
// The desktop's advert network: house adverts for the game's own weeks and songs. A
// full-screen advert is a panel of our own art over everything, with a close button after a
// few seconds; a rewarded one grants its reward only when it was watched to the end. The
// banner is a strip at the bottom of the window. No third-party network is involved.
//
// How it behaves is set by HouseAdSettings, so tests script every outcome through the same
// code: the share of loads that get an advert, how long a report takes, the thread it comes
// on (the caller's own or a worker) and how a shown advert ends.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/platform/adverts.h"

struct HouseAdSettings {
    enum class Thread { Main, Worker };
    // Player: the player closes it. Watched: it plays to its end and closes by itself.
    // ClosedEarly: it closes by itself before its end (after a paid report, for a rewarded
    // interstitial). FailToPresent: it cannot be shown. Never: it never reports an end.
    enum class Ending { Player, Watched, ClosedEarly, FailToPresent, Never };

    float fillRate = 1.0f;        // 0..1
    float latencySeconds = 0.3f;  // real time before each report
    Thread thread = Thread::Worker;
    Ending ending = Ending::Player;
    float closeButtonAfter = 3.0f;  // seconds until the player can close a panel
    float rewardedLength = 5.0f;    // seconds a rewarded panel must stay to earn its reward
    unsigned seed = 7;              // for the fill draws
    bool banner = true;             // false: banner loads fail (no room for one on this screen)
    int bannerWidth = 320;          // the banner's shape: its height is width × h / w
    int bannerHeight = 50;
};

class HouseAdNetwork final : public eng::AdNetwork {
public:
    // `features`: what the adverts show, one line a week or song ("Week 1: First Light").
    explicit HouseAdNetwork(HouseAdSettings settings, std::vector<std::string> features = {});
    ~HouseAdNetwork() override;  // waits for reports on their way, dropping them

    void Initialize(std::function<void()> onInitialized) override;
    std::shared_ptr<eng::FullScreenAd> Load(eng::FullScreenAdKind kind, const std::string& unitId,
                                            eng::FullScreenAdEvents events) override;
    void LoadBanner(const std::string& unitId, std::function<void()> onLoaded,
                    std::function<void(std::string)> onFailed) override;
    void ShowBanner() override;
    void HideBanner() override;
    eng::BannerSize bannerSize() const override;

    // Reports handed over so far (from whichever thread delivered them).
    int reportsDelivered() const;
    // The panel on screen, if any (for tests and screenshots).
    static eng::GameObject* ShownPanel();

    struct Core;

private:
    std::shared_ptr<Core> core_;
};
