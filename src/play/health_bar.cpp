/*
 * Connects the health rules to what the bar shows. The rules call back when the bar must change or
 * health runs out; UpdateBar then starts the tweens for the fill and the icon slider and swaps the
 * icons, while death is passed on through onDie. Start and Reset both hand the rules the boost
 * rate current at that moment.
 */
#include "play/health_bar.h"

#include "catalogue/level_controller.h"
#include "core/string_utils.h"
#include "core/ui_helper.h"

HealthBar::HealthBar() {
    rules_.onDie = [this] { onDie.Raise(); };
    rules_.onUpdateBar = [this] { UpdateBar(); };
}

float HealthBar::BoostHealthRate() {
    LevelController* level = LevelController::ins.Get();
    return level ? level->GetBoostHealthRate() : 1.0f;
}

void HealthBar::Start() { rules_.Start(BoostHealthRate()); }

// The stage's icons are stored first, because UpdateBar reads them whenever the rules call it.
void HealthBar::Reset(const HealthBarIcons& stage) {
    stage_ = stage;
    rules_.Reset(BoostHealthRate());
}

void HealthBar::UpdateBar() {
    const float f = rules_.GetFillAmount();
    // Each new tween starts from wherever the previous one has got to.
    fillTween_.Kill();
    sliderTween_.Kill();
    fillTween_ = eng::Tween::To<float>([this] { return fillAmount; },
                                       [this](float v) { fillAmount = v; }, f, 0.5f, Self());
    // The slider runs opposite to the fill: a fill of 0.75 sends it to 0.25.
    sliderTween_ = eng::Tween::To<float>([this] { return iconSliderValue; },
                                         [this](float v) { iconSliderValue = v; }, 1.0f - f, 0.5f,
                                         Self());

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
