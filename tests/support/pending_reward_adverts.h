/*
 * Rewarded requests are parked as callbacks in public fields for the test to fire later, while
 * both interstitial calls report failure before they return, so the caller's failure path runs
 * inside its own call.
 */
#pragma once
// An advert service whose rewarded advert stays open until the test reports its outcome
// (success, fail or skip); its interstitials are never shown.
#include <functional>

#include <gtest/gtest.h>

#include "engine/platform/adverts.h"

namespace test_support {

class PendingRewardAdverts final : public eng::AdvertService {
public:
    // Empty until the first rewarded request, and calling an empty one throws
    // std::bad_function_call; a second request overwrites all three, so the first can then no
    // longer be answered.
    std::function<void()> success, fail, skip;
    int rewardedRequests = 0, interstitials = 0;
    bool lastHideLoading = false;
    bool lastInterstitialMain = true;

    void ShowAdsAndLoading(bool isMain, std::function<void(bool)> onShown,
                           std::function<void()>) override {
        ++interstitials;
        lastInterstitialMain = isMain;
        // The unnamed second callback is dropped, so false here is the only answer the caller
        // gets.
        if (onShown) onShown(false);
    }
    void ShowRewardedAd(std::function<void()> s, std::function<void()> f,
                        std::function<void()> k, bool isHideLoading) override {
        ++rewardedRequests;
        lastHideLoading = isHideLoading;
        success = std::move(s);
        fail = std::move(f);
        skip = std::move(k);
    }
    void ShowRewardedInterstitialAd(std::function<void()>, std::function<void()> f,
                                    std::function<void()>) override {
        // Changes neither counter.
        if (f) f();
    }
    bool IsRewardedInterstitialAdReady() const override { return false; }
    void ShowBannerView() override {}
    void HideBannerView() override {}
};

}  // namespace test_support
