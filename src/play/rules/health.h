#pragma once
// The player's health during a play: the value, its clamps, the bar's fill and icons, and the
// onDie signal. Plain rules with no scene objects; the HealthBar component wraps them: it reads
// the boost rate from the level controller, draws the bar when onUpdateBar fires and forwards
// onDie to its event.
#include <functional>

// Which icons the bar shows: the "die" picture or the normal one, per singer.
struct HealthIcons {
    bool myIconDie = false;
    bool opIconDie = false;
    friend bool operator==(const HealthIcons&, const HealthIcons&) = default;
};

class HealthRules {
public:
    int health = 30;
    int maxHealth = 0;

    std::function<void()> onDie;        // every Decrease that leaves health below 1, also at 0
    std::function<void()> onUpdateBar;  // after every change: redraw fill, slider, icons, number

    // Sets the maximum, once: whole part of the health boost rate x MAXHEL. Called when the bar
    // starts and, whichever comes first, by Reset, so the maximum never depends on start order.
    void Start(float boostHealthRate);
    bool IsMaxHealthKnown() const { return maxHealthKnown; }
    // Half health (whole division) for a new stage.
    void Reset(float boostHealthRate);
    void Increase(int n);  // + n x HINSAM, within 0..maxHealth
    void Decrease(int n);  // - n x HDCSAM, within 0..maxHealth; onDie below 1
    void RefillFull();     // the revival

    // True once per life, for the first onDie after Reset or RefillFull: the controller starts
    // the lose sequence only then, so a second onDie in the same frame changes nothing.
    bool TakeLoseStart();

    float GetFillAmount() const;  // the missing share of health, 0..1
    float GetSliderValue() const { return 1.0f - GetFillAmount(); }
    HealthIcons GetIcons() const;

private:
    void SetHealth(long long value);
    void UpdateBar();

    bool maxHealthKnown = false;
    bool loseStarted = false;
};
