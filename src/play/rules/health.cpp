/*
 * Keeps health between 0 and a maximum fixed by the first Start or Reset; later rates are ignored.
 * Changes end by signalling the bar, and TakeLoseStart stays used up until Reset or RefillFull
 * clears it.
 */
#include "play/rules/health.h"

#include "core/game_constants.h"

void HealthRules::Start(float boostHealthRate) {
    if (maxHealthKnown) return;
    maxHealthKnown = true;
    // Whole part of the rate; a rate that makes no sense leaves the plain maximum.
    long long rate = boostHealthRate >= 1.0f && boostHealthRate < 1000.0f
                         ? static_cast<long long>(boostHealthRate)
                         : 1;
    // Multiplied as long long and capped, so the cast to int cannot overflow.
    long long m = rate * GameConstants::MAXHEL;
    maxHealth = m > 2000000000 ? 2000000000 : static_cast<int>(m);
}

void HealthRules::Reset(float boostHealthRate) {
    Start(boostHealthRate);
    loseStarted = false;
    health = maxHealth / 2;
    UpdateBar();
}

void HealthRules::Increase(int n) {
    SetHealth(health + static_cast<long long>(n) * GameConstants::HINSAM);
    UpdateBar();
}

void HealthRules::Decrease(int n) {
    SetHealth(health - static_cast<long long>(n) * GameConstants::HDCSAM);
    // Signalled before the redraw, so health changed by the handler shows at once.
    if (health < 1 && onDie) onDie();
    UpdateBar();
}

void HealthRules::RefillFull() {
    loseStarted = false;
    health = maxHealth;
    UpdateBar();
}

bool HealthRules::TakeLoseStart() {
    if (loseStarted) return false;
    loseStarted = true;
    return true;
}

float HealthRules::GetFillAmount() const {
    if (maxHealth <= 0) return 1.0f;
    return static_cast<float>(maxHealth - health) / static_cast<float>(maxHealth);
}

HealthIcons HealthRules::GetIcons() const {
    HealthIcons icons;
    // With a maximum of 60, health up to 15 gives the player's die icon and 45 or more the
    // opponent's.
    if (health > maxHealth / 4) {
        icons.opIconDie = !(health < static_cast<long long>(maxHealth) * 3 / 4);
    } else {
        icons.myIconDie = true;
    }
    return icons;
}

void HealthRules::SetHealth(long long value) {
    if (value > maxHealth) value = maxHealth;
    if (value < 0) value = 0;
    health = static_cast<int>(value);
}

void HealthRules::UpdateBar() {
    if (onUpdateBar) onUpdateBar();
}
