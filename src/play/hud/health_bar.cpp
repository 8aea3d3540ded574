/*
 * Turns health into what the bar shows: the rules call back into UpdateBar, which changes icons
 * and number at once and starts a glide that LateUpdate carries to its end.
 */
#include "play/hud/health_bar.h"

#include "catalogue/level_controller.h"
#include "core/string_utils.h"
#include "core/ui_helper.h"
#include "engine/time/time.h"
#include "engine/tween/ease.h"

HealthBar::HealthBar() {
    // Both callbacks hold `this`, so they are good only while the bar stays at its address.
    rules_.onDie = [this] { onDie.Raise(); };
    rules_.onUpdateBar = [this] { UpdateBar(); };
}

float HealthBar::BoostHealthRate() {
    LevelController* level = LevelController::ins.Get();
    return level ? level->GetBoostHealthRate() : 1.0f;
}

void HealthBar::Start() { rules_.Start(BoostHealthRate()); }

void HealthBar::Reset(const HealthBarIcons& stage) {
    stage_ = stage;
    rules_.Reset(BoostHealthRate());
}

namespace {
constexpr float kGlideSeconds = 0.5f;
}  // namespace

void HealthBar::LateUpdate() {
    if (!gliding_) return;
    // The first step adds no time, so even after a long frame the glide begins at its start value.
    age_ += fresh_ ? 0.0f : eng::Time::deltaTime();
    fresh_ = false;
    const float t = age_ >= kGlideSeconds ? 1.0f : age_ / kGlideSeconds;
    const float eased = eng::Evaluate(eng::kDefaultEase, t);
    fillAmount = eng::Lerp(fill_.from, fill_.to, eased);
    iconSliderValue = eng::Lerp(slider_.from, slider_.to, eased);
    if (t >= 1.0f) {
        // Lands on the exact target, whatever rounding the easing left.
        fillAmount = fill_.to;
        iconSliderValue = slider_.to;
        gliding_ = false;
    }
}

void HealthBar::UpdateBar() {
    const float f = rules_.GetFillAmount();
    // Each new glide starts from wherever the previous one has got to.
    fill_ = {fillAmount, f};
    // The slider mirrors the fill: a fill of 0.25 sends it to 0.75.
    slider_ = {iconSliderValue, 1.0f - f};
    age_ = 0.0f;
    gliding_ = true;
    fresh_ = true;

    const HealthIcons icons = rules_.GetIcons();
    if (eng::Image* my = myIcon.Get()) {
        my->sprite = icons.myIconDie ? stage_.myIconDie : stage_.myIcon;
        UIHelper::FitImageHeight(my);
    }
    if (eng::Image* op = opIcon.Get()) {
        op->sprite = icons.opIconDie ? stage_.opIconDie : stage_.opIcon;
        UIHelper::FitImageHeight(op);
    }

    txtHealth = StringUtils::ToText(rules_.health);
}
