#pragma once
// The revive offer (template "ui/revive-offer"): binds ReviveRules to its count and its skip
// button, and hides itself once the offer is decided.
#include <optional>

#include "core/time_count_down.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "play/hud/revive_rules.h"

namespace eng {
class Button;
}

class ReplayGame : public eng::Component {
public:
    static constexpr int kCountSeconds = ReviveRules::kCountSeconds;
    static constexpr float kAdvertTimeLimit = ReviveRules::kAdvertTimeLimit;

    eng::Ref<TimeCountDown> txtCountDown;
    eng::Ref<eng::Button> skipButton;

    // Hands the offer what it may do and connects its skip button; once, after it is made.
    void Bind(ReviveOps ops);
    void OnEnable() override;
    // The skip button, also when no advert is ready: the final game over at once.
    void Skip();
    void OnCountdownEnd(bool finished);

    // Waiting for the advert's outcome after the count.
    bool IsWaitingForAdvert() const { return rules_ && rules_->waitingForAdvert(); }

private:
    // Hides the offer once the rules have decided it, and stops its count.
    void Apply();
    std::optional<ReviveRules> rules_;
};

// The readers of the revive offer: the offer and its count.
void RegisterReviveOfferReaders();
