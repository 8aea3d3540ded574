#pragma once
// The health bar of the play screen: HealthRules bound to a scene object. It takes its maximum
// from the level controller's health boost, draws the fill, the icon slider, the singers' icons
// and the number whenever health changes, and raises onDie for the play controller.
#include <memory>
#include <string>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/base/event.h"
#include "engine/ui/image.h"
#include "play/rules/health.h"

// The pictures the stage's two singers give the bar; any may be absent.
struct HealthBarIcons {
    std::shared_ptr<const eng::Sprite> myIcon, myIconDie;
    std::shared_ptr<const eng::Sprite> opIcon, opIconDie;
};

class HealthBar : public eng::Component {
public:
    // Scene references; a missing one is simply not drawn.
    eng::Ref<eng::Image> fillImage;
    eng::Ref<eng::Image> myIcon;
    eng::Ref<eng::Image> opIcon;

    // What the bar shows. The fill image and the slider have no engine widget yet, so their
    // values live here, eased over half a second; the number is the text of txtHealth.
    float fillAmount = 0.0f;       // the opponent's part: the missing share of health
    float iconSliderValue = 1.0f;  // the health share, where the icons sit
    std::string txtHealth;

    // Raised by every Decrease that leaves health below 1, also when it was already 0.
    eng::Event<> onDie;

    HealthBar();

    // The maximum from the boost state now; a Reset before Start takes it just the same, so the
    // order in which the components start does not matter.
    void Start() override;
    void Reset(const HealthBarIcons& stage);
    void Increase(int n) { rules_.Increase(n); }
    void Decrease(int n) { rules_.Decrease(n); }
    void RefillFull() { rules_.RefillFull(); }
    void UpdateBar();
    // Eases the fill and the slider: plain state rather than tweens, so a hit takes nothing from
    // the heap.
    void LateUpdate() override;

    int health() const { return rules_.health; }
    int maxHealth() const { return rules_.maxHealth; }
    // The notes change health through the rules directly; the bar redraws all the same.
    HealthRules& rules() { return rules_; }
    const HealthRules& rules() const { return rules_; }

private:
    static float BoostHealthRate();

    HealthRules rules_;
    HealthBarIcons stage_;
    struct Glide {
        float from = 0.0f, to = 0.0f;
    };
    Glide fill_, slider_;
    float age_ = 0.0f;
    bool gliding_ = false;
    bool fresh_ = false;  // set this frame: its first step is of no time, as a new tween's
};
