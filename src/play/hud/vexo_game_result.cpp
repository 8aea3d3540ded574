/*
 * Runs the result screen: it opens the rules, animates the score and stars, and passes button
 * presses on. OnEnable starts a clock that Update advances and ShowCount turns into text and lit
 * stars, until the clock is set below 0. The readers at the end tie template fields to the members
 * here and in the boost items.
 */
#include "play/hud/vexo_game_result.h"

#include "core/house_banner_slot.h"
#include <algorithm>

#include "engine/input/input.h"
#include "engine/base/log.h"
#include "engine/ui/binding.h"
#include "engine/time/time.h"
#include "engine/ui/ui_components.h"
#include "play/hud/boost_item.h"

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
    // An empty text means no figures have been read, so what the text object already shows is
    // kept.
    if (!rules_->text().empty()) eng::ui::SetText(txtResult, rules_->text());
}

// The input hold comes before the early return, so it applies each time the screen shows, while
// the count-up and banner set-up run once per play.
void VexoGameResult::OnEnable() {
    for (eng::Selectable* s : gameObject().GetComponentsInChildren<eng::Selectable>(true))
        s->HoldInput(kInputHoldSeconds);
    if (!rules_ || !rules_->Open()) return;
    shownFor_ = 0.0f;
    // Matches no real star count, so the first ShowCount paints all three stars even when none is
    // lit.
    starsLit_ = -1;
    ShowCount();
    bannerId = rules_->bannerId();
    // The slot's banner is the one promoted for this week.
    if (eng::GameObject* placeholder = banner.Get())
        if (HouseBannerSlot* slot = HouseBannerSlotIn(*placeholder, true)) slot->SetSlotId(bannerId);
    eng::ui::Show(banner, true);
    // No store on the desktop: the review prompt has nowhere to go.
    eng::LogDebug("Result: store review prompt");
}

void VexoGameResult::ShowCount() {
    if (!rules_ || rules_->text().empty()) return;
    eng::ui::SetText(txtResult, rules_->TextAt(shownFor_));
    const int lit = rules_->StarsAt(shownFor_);
    // Colours and scales are written just when the count changes; writing them each frame would
    // put the last star back to its full pop and it would never settle.
    if (lit == starsLit_) return;
    starsLit_ = lit;
    int k = 0;
    for (const auto* star : {&star1, &star2, &star3}) {
        eng::Image* image = star->Get();
        ++k;
        if (!image) continue;
        // With lit at 2, stars 1 and 2 are bright and star 3 is dim. Only star 2 pops, even if
        // both lit in the same frame.
        const bool on = k <= lit;
        image->color = on ? eng::Color{1, 1, 1, 1} : eng::Color{0.25f, 0.22f, 0.4f, 0.75f};
        // A star pops as it lights.
        image->gameObject().transform().SetLocalScale(on && k == lit ? eng::Vec3{1.3f, 1.3f, 1} : eng::Vec3{1, 1, 1});
    }
}

void VexoGameResult::Update() {
    if (shownFor_ >= 0.0f) {
        // Unscaled time keeps the count-up moving when the game's time scale is 0.
        shownFor_ += eng::Time::unscaledDeltaTime();
        // The last lit star settles back from its pop.
        for (const auto* star : {&star1, &star2, &star3})
            if (eng::Image* image = star->Get()) {
                eng::Transform& t = image->gameObject().transform();
                // Shrinks by 1.5 a second and stops at 1, so a pop from 1.3 takes 0.2 s. This runs
                // before ShowCount, so a star lit in this frame is drawn at its full pop first.
                const float s = std::max(1.0f, t.localScale().x - eng::Time::unscaledDeltaTime() * 1.5f);
                t.SetLocalScale({s, s, 1});
            }
        ShowCount();
        // The extra half second leaves a star lit at the very end of the count time to settle;
        // after that the clock is off and the stars are left alone.
        if (shownFor_ >= ResultRules::kCountUpSeconds + 0.5f) shownFor_ = -1.0f;
    }
    if (!eng::Input::GetKeyDown(eng::Key::Return)) return;
    // Enter obeys the same limits as the button itself: it must be active and enabled, and its
    // input hold must be over.
    if (eng::Button* next = btnNext.Get(); next && next->isActiveAndEnabled() && !next->InputHeld())
        next->Press();
}

void RegisterResultScreenReaders() {
    eng::ui::RegisterBinding<VexoGameResult>("VexoGameResult", {{"txtResult", &VexoGameResult::txtResult},
                                                                {"banner", &VexoGameResult::banner},
                                                                {"btnPrevious", &VexoGameResult::btnPrevious},
                                                                {"btnReplay", &VexoGameResult::btnReplay},
                                                                {"btnHome", &VexoGameResult::btnHome},
                                                                {"btnNext", &VexoGameResult::btnNext},
                                                                {"star1", &VexoGameResult::star1},
                                                                {"star2", &VexoGameResult::star2},
                                                                {"star3", &VexoGameResult::star3}});
    eng::ui::RegisterBinding<BoostItem>(
        "BoostItem", {{"txtInfo", &BoostItem::txtInfo},
                      {"gInUse", &BoostItem::gInUse},
                      {"boostType", [](BoostItem& item, const nlohmann::json& f, eng::TemplateContext& ctx) {
                           // The word is read into an int and stored only on success, so a refused
                           // word leaves boostType as it was.
                           int type = static_cast<int>(item.boostType);
                           if (!eng::ui_reader::Word(f, "boostType", {"Health", "SpeedDown", "SpeedUp"}, &type, ctx))
                               return false;
                           item.boostType = static_cast<BoostType>(type);
                           return true;
                       }}});
}
