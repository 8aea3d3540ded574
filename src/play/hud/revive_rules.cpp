/*
 * Decides how a revive offer ends. Skip or CountEnded, whichever comes first, sets the decided
 * flag and the other then does nothing; CountEnded goes on to the advert, whose outcome leads to a
 * revive or the game over.
 */
#include "play/hud/revive_rules.h"

#include <utility>

ReviveRules::ReviveRules(ReviveOps ops) : state_(std::make_shared<State>()) { state_->ops = std::move(ops); }

bool ReviveRules::Open() {
    if (!state_->ops.lost()) return false;
    // Cleared before the advert check, because Skip does nothing on an offer already decided.
    state_->decided = false;
    if (!state_->ops.advertReady()) {
        Skip();
        return false;
    }
    return true;
}

void ReviveRules::Skip() {
    if (state_->decided) return;
    state_->decided = true;
    if (state_->ops.lost()) state_->ops.gameOver();
}

void ReviveRules::CountEnded() {
    if (state_->decided) return;
    state_->decided = true;
    AskForAdvert();
}

void ReviveRules::AskForAdvert() {
    // Each outcome runs once, whichever comes first: the advert's or the time limit's.
    auto taken = std::make_shared<bool>(false);
    // The outcome holds its own copy of the ops and a weak link to the state, so it can still
    // finish the play after these rules are gone.
    auto finish = [taken, weak = std::weak_ptr<State>(state_), ops = state_->ops](bool revived) {
        if (*taken) return;
        *taken = true;
        if (const auto s = weak.lock()) s->waiting = false;
        // Asked again now, since the play may have ended while the advert ran; then neither revive
        // nor game over is called.
        const bool lost = ops.lost();
        if (revived && lost)
            ops.revive();
        else if (lost)
            ops.gameOver();
        ops.endLoading();
    };
    state_->waiting = true;
    state_->ops.advert(finish);
    // An advert that answers within the call has already set the flag, and no time limit is
    // started.
    if (!*taken) state_->ops.giveUpLater([taken] { return *taken; }, [finish] { finish(false); });
}
