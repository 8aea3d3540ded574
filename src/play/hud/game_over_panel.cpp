/*
 * Ties the final game-over rules to the panel's text and buttons. Bind must come first: it creates
 * the rules and connects the buttons, and enabling the panel then writes the score line.
 */
#include "play/hud/game_over_panel.h"

#include "engine/anim/animator.h"
#include "engine/ui/binding.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

void GameOverPanel::Bind(GameOverOps ops) {
    // The panel's own look of a choice made follows the sound and the music's end.
    ops.confirm = [confirm = std::move(ops.confirm), self = Self<GameOverPanel>()] {
        // The caller's own confirm was moved into this wrapper, so it still runs, ahead of the
        // animator trigger.
        if (confirm) confirm();
        if (GameOverPanel* panel = self.Get())
            if (auto* animator = panel->gameObject().GetComponent<eng::Animator>())
                if (animator->FindParameter("Confirm")) animator->SetTrigger("Confirm");
    };
    rules_.emplace(std::move(ops));
    eng::ui::OnClick(replay, *this, [this] { rules_->PressReplay(); });
    eng::ui::OnClick(home, *this, [this] { rules_->PressHome(); });
}

void GameOverPanel::OnEnable() {
    // The panel can be enabled before Bind has made the rules; the score text is then left as it
    // is.
    if (rules_) eng::ui::SetText(score, rules_->ScoreLine());
}

void RegisterGameOverReaders() {
    eng::ui::RegisterBinding<GameOverPanel>("GameOverPanel", {{"score", &GameOverPanel::score},
                                                              {"replay", &GameOverPanel::replay},
                                                              {"home", &GameOverPanel::home}});
}
