/*
 * Connects the result screen's widgets to rules_, which decides what the buttons do and what text
 * and banner id are shown. Bind must come first: until then UpdateInfo does nothing and OnEnable
 * only holds the buttons' input. The registration at the end maps template field names to the
 * widget members.
 */
#include "play/vexo_game_result.h"

#include "core/house_banner_slot.h"
#include "engine/input/input.h"
#include "engine/base/log.h"
#include "engine/ui/binding.h"
#include "engine/ui/ui_components.h"
#include "play/boost_item.h"

// The rules are stored before the handlers are attached, because each handler uses rules_ without
// checking it.
void VexoGameResult::Bind(ResultOps ops) {
    rules_.emplace(std::move(ops));
    eng::ui::OnClick(btnPrevious, *this, [this] { rules_->PressPrevious(); });
    eng::ui::OnClick(btnReplay, *this, [this] { rules_->PressReplay(); });
    eng::ui::OnClick(btnHome, *this, [this] { rules_->PressHome(); });
    eng::ui::OnClick(btnNext, *this, [this] { rules_->PressNext(); });
}

void VexoGameResult::UpdateInfo() {
    if (!rules_) return;
    rules_->Refresh();
    // An empty text leaves the label as it is instead of blanking it.
    if (!rules_->text().empty()) eng::ui::SetText(txtResult, rules_->text());
}

void VexoGameResult::OnEnable() {
    // Comes before the early return, so the hold starts again on every enable, even when Open
    // returns false and nothing is refilled.
    for (eng::Selectable* s : gameObject().GetComponentsInChildren<eng::Selectable>(true))
        s->HoldInput(kInputHoldSeconds);
    if (!rules_ || !rules_->Open()) return;
    if (!rules_->text().empty()) eng::ui::SetText(txtResult, rules_->text());
    bannerId = rules_->bannerId();
    // The slot's banner is the one promoted for this week.
    if (eng::GameObject* placeholder = banner.Get())
        if (HouseBannerSlot* slot = HouseBannerSlotIn(*placeholder, true)) slot->SetSlotId(bannerId);
    eng::ui::Show(banner, true);
    // No store on the desktop: the review prompt has nowhere to go.
    eng::LogDebug("Result: store review prompt");
}

void VexoGameResult::Update() {
    if (!eng::Input::GetKeyDown(eng::Key::Return)) return;
    // Enter bypasses the pointer, so the button's own conditions are repeated here: it must be
    // active, enabled and past its input hold.
    if (eng::Button* next = btnNext.Get(); next && next->isActiveAndEnabled() && !next->InputHeld())
        next->Press();
}

void RegisterResultScreenReaders() {
    eng::ui::RegisterBinding<VexoGameResult>("VexoGameResult", {{"txtResult", &VexoGameResult::txtResult},
                                                                {"banner", &VexoGameResult::banner},
                                                                {"btnPrevious", &VexoGameResult::btnPrevious},
                                                                {"btnReplay", &VexoGameResult::btnReplay},
                                                                {"btnHome", &VexoGameResult::btnHome},
                                                                {"btnNext", &VexoGameResult::btnNext}});
    eng::ui::RegisterBinding<BoostItem>(
        "BoostItem", {{"txtInfo", &BoostItem::txtInfo},
                      {"gInUse", &BoostItem::gInUse},
                      {"boostType", [](BoostItem& item, const nlohmann::json& f, eng::TemplateContext& ctx) {
                           // Starts from the item's current value. The word's position in the list
                           // becomes the enum value, "SpeedUp" giving 2, so the list must keep the
                           // order of BoostType.
                           int type = static_cast<int>(item.boostType);
                           if (!eng::ui_reader::Word(f, "boostType", {"Health", "SpeedDown", "SpeedUp"}, &type, ctx))
                               return false;
                           item.boostType = static_cast<BoostType>(type);
                           return true;
                       }}});
}
