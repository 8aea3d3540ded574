#pragma once
// Stand-ins for the two scene-flow seams: an overlay that records what it is asked, and an
// advert service whose interstitial outcome the test picks (its rewarded requests fail, and its
// rewarded interstitial is not ready and fails, unless the test scripts them).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/adverts.h"
#include "engine/platform/loading_overlay.h"

namespace test_support {

class RecordingOverlay final : public eng::LoadingOverlay {
public:
    std::vector<std::string> calls;  // "start", "end" or the custom text
    void StartLoading() override { calls.push_back("start"); }
    void EndLoading() override { calls.push_back("end"); }
    void ShowCustomLoadingText(std::string_view t) override { calls.emplace_back(t); }
};

// What the scripted service does with an interstitial request.
enum class AdOutcome { NoneShown, ShownThenClosed, ShownNeverClosed, ShownClosedTwice };
// What a rewarded interstitial reports; NoOutcome keeps its callbacks for the test to call.
enum class RewardOutcome { Fail, Reward, Skip, NoOutcome };

class ScriptedAdverts final : public eng::AdvertService {
public:
    AdOutcome outcome = AdOutcome::NoneShown;
    int requests = 0;
    std::vector<bool> isMainSeen;
    std::vector<std::string> banner;     // "show" and "hide", in order
    std::function<void()> pendingClose;  // the closed-callback of a shown advert

    void ShowAdsAndLoading(bool isMain, std::function<void(bool)> onShown,
                           std::function<void()> onClosed) override {
        ++requests;
        isMainSeen.push_back(isMain);
        const bool shown = outcome != AdOutcome::NoneShown;
        if (onShown) onShown(shown);
        if (shown) pendingClose = onClosed;
    }
    // The shown advert closes now (as the advert control reports it).
    void Close() {
        auto close = pendingClose;
        if (outcome == AdOutcome::ShownNeverClosed || !close) return;
        close();
        if (outcome == AdOutcome::ShownClosedTwice) close();
    }
    void ShowRewardedAd(std::function<void()>, std::function<void()> fail, std::function<void()>,
                        bool) override {
        if (fail) fail();
    }
    void ShowRewardedInterstitialAd(std::function<void()> success, std::function<void()> fail,
                                    std::function<void()> skip) override {
        ++rewardedInterstitialRequests;
        switch (rewardOutcome) {
            case RewardOutcome::Fail: if (fail) fail(); break;
            case RewardOutcome::Reward: if (success) success(); break;
            case RewardOutcome::Skip: if (skip) skip(); break;
            case RewardOutcome::NoOutcome:
                pendingReward = {std::move(success), std::move(fail), std::move(skip)};
                break;
        }
    }
    bool IsRewardedInterstitialAdReady() const override { return rewardedInterstitialReady; }
    bool FullScreenAdOnScreen() const override { return onScreen; }
    bool onScreen = false;  // an advert has reported that it is on screen

    bool rewardedInterstitialReady = false;
    RewardOutcome rewardOutcome = RewardOutcome::Fail;
    int rewardedInterstitialRequests = 0;
    struct PendingReward {
        std::function<void()> success, fail, skip;
    } pendingReward;
    void ShowBannerView() override { banner.push_back("show"); }
    void HideBannerView() override { banner.push_back("hide"); }
};

}  // namespace test_support
