/*
 * Routes the four buttons through Run, which applies one rule and then sets the object's active
 * state from shown().
 */
#include "play/hud/pause_panel.h"

#include "engine/ui/binding.h"
#include "engine/ui/widgets.h"

void PausePanel::Bind(PauseOps ops) {
    rules_.emplace(std::move(ops));
    eng::ui::OnClick(resume, *this, [this] { Run(&PauseRules::PressResume); });
    eng::ui::OnClick(replay, *this, [this] { Run(&PauseRules::PressReplay); });
    eng::ui::OnClick(home, *this, [this] { Run(&PauseRules::PressHome); });
    eng::ui::OnClick(settings, *this, [this] { Run(&PauseRules::PressSettings); });
}

void PausePanel::Run(void (PauseRules::*rule)()) {
    // Until Bind there are no rules and calls are ignored. Afterwards the switch follows the rule
    // at once, so a resume still waiting for its interstitial has already hidden the panel.
    if (!rules_) return;
    ((*rules_).*rule)();
    gameObject().SetActive(rules_->shown());
}

void RegisterPausePanelReaders() {
    eng::ui::RegisterBinding<PausePanel>("PausePanel", {{"resume", &PausePanel::resume},
                                                        {"replay", &PausePanel::replay},
                                                        {"home", &PausePanel::home},
                                                        {"settings", &PausePanel::settings}});
}
