/*
 * Connects the revive offer's rules to its on-screen count and skip button. OnEnable opens the
 * rules and starts the count; the skip button and the end of the count each report to the rules,
 * then Apply hides the object once they have decided.
 */
#include "play/hud/replay_game.h"

#include "engine/ui/binding.h"
#include "engine/ui/widgets.h"

void ReplayGame::Bind(ReviveOps ops) {
    rules_.emplace(std::move(ops));
    eng::ui::OnClick(skipButton, *this, [this] { Skip(); });
}

void ReplayGame::OnEnable() {
    if (!rules_ || !rules_->Open()) {
        Apply();
        return;
    }
    // The count's callback looks the offer up again through this Ref, so an end reported after the
    // offer is gone does nothing.
    eng::Ref<ReplayGame> self = Self<ReplayGame>();
    if (TimeCountDown* count = txtCountDown.Get())
        count->StartRun(kCountSeconds, [self](bool finished) {
            if (ReplayGame* offer = self.Get()) offer->OnCountdownEnd(finished);
        }, [](int) {});
    else
        OnCountdownEnd(true);  // nothing to count on: the advert comes at once
}

void ReplayGame::Skip() {
    if (!rules_) return;
    rules_->Skip();
    Apply();
}

// Whether the count finished does not matter: CountEnded returns at once if Skip has already
// decided the offer.
void ReplayGame::OnCountdownEnd(bool) {
    if (!rules_) return;
    rules_->CountEnded();
    Apply();
}

void ReplayGame::Apply() {
    if (!rules_ || rules_->shown()) return;
    if (TimeCountDown* count = txtCountDown.Get()) count->Stop();
    gameObject().SetActive(false);
}

void RegisterReviveOfferReaders() {
    eng::ui::RegisterBinding<ReplayGame>("ReplayGame", {{"txtCountDown", &ReplayGame::txtCountDown},
                                                        {"skipButton", &ReplayGame::skipButton}});
    eng::ui::RegisterBinding<TimeCountDown>("TimeCountDown", {{"text", &TimeCountDown::text}});
}
