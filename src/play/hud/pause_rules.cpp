/*
 * Keeps the panel's visibility and the order of calls on play and adverts.
 */
#include "play/hud/pause_rules.h"

#include <utility>

PauseRules::PauseRules(PauseOps ops) : state_(std::make_shared<State>()) { state_->ops = std::move(ops); }

void PauseRules::PressPause() {
    // A refused pause leaves both panel and banner as they were.
    if (!state_->ops.pause()) return;
    state_->shown = true;
    state_->ops.banner(true);
}

void PauseRules::ShowPaused() {
    if (state_->ops.paused()) state_->shown = true;
}

void PauseRules::PressResume() {
    state_->shown = false;
    if (state_->resuming) return;
    // Set before the call, since `done` may run inside it. Until then, further presses only hide
    // the panel and request no second interstitial.
    state_->resuming = true;
    state_->ops.interstitial([weak = std::weak_ptr<State>(state_)] {
        const std::shared_ptr<State> s = weak.lock();
        if (!s || !s->resuming) return;
        // Cleared first, so a repeated `done` stops at the check above and play resumes once.
        s->resuming = false;
        s->ops.resume();
        s->ops.banner(false);
    });
}

void PauseRules::PressReplay() {
    state_->shown = false;
    state_->ops.clearBoosts();
    state_->ops.replay();
}

void PauseRules::PressHome() {
    state_->shown = false;
    state_->ops.home();
    state_->ops.clearBoosts();
}

void PauseRules::PressSettings() {
    if (state_->ops.settings) state_->ops.settings();
}

void PauseRules::Toggle() {
    if (state_->ops.paused())
        PressResume();
    else
        PressPause();
}
