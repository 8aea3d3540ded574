#include "play/rules/judge.h"

#include <charconv>
#include <cmath>

#include "core/game_constants.h"
#include "play/rules/health.h"

HitState JudgeRules::GetTouchQuality(float noteY, float lineY) {
    const float d = std::fabs(noteY - lineY);
    if (d <= PERFECT_DISTANCE) return HitState::PERFECT;
    if (d <= GOOD_DISTANCE) return HitState::GOOD;
    if (d <= COOL_DISTANCE) return HitState::COOL;
    return HitState::BAD;
}

JudgePopup JudgeRules::PlayBoxTouchedEffectText(float noteY, float lineY) {
    JudgePopup popup;
    popup.state = GetTouchQuality(noteY, lineY);
    int n = 0;
    if (popup.state == HitState::PERFECT) {
        ++combo;
        ++perfectCount;
        n = combo;
    } else {
        combo = 0;
    }
    popup.suffix = ComboSuffix(n);
    return popup;
}

std::string JudgeRules::ComboSuffix(int n) {
    if (n < 2) return {};
    char buf[16] = {' ', 'x'};
    auto [end, ec] = std::to_chars(buf + 2, buf + sizeof buf, n);
    return std::string(buf, end);
}

int JudgeRules::GetScoreTouchedBonus(HitState state) const {
    switch (state) {
        case HitState::PERFECT: return combo + 2;
        case HitState::GOOD: return SCORE_TOUCHED_GOOD;
        case HitState::COOL: return SCORE_TOUCHED_COOL;
        default: return 0;
    }
}

void JudgeRules::MissNote(int damage, HealthRules& health) {
    if (!notDie) health.Decrease(damage);
    ++missCount;
    combo = 0;
}

void JudgeRules::MissPressButton(HealthRules& health) {
    if (!notDie) health.Decrease(1);
    combo = 0;
}

std::string JudgeRules::MissSoundName(int variant) {
    char buf[24] = "missnote";
    auto [end, ec] = std::to_chars(buf + 8, buf + sizeof buf, variant);
    return std::string(buf, end);
}

namespace {
// Toward zero, kept inside int (NaN gives 0).
int WholePart(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return 2147483520;
    if (v <= -2147483520.0f) return -2147483520;
    return static_cast<int>(v);
}

// part / whole in hundredths of a percent, cut toward zero, then shown within 0..100. Counts can
// disagree for a moment (a missed long note is counted before it leaves the screen), hence the
// clamp; 64-bit so large counts cannot overflow.
float Hundredths(long long part, long long whole) {
    long long q = part * 10000 / whole;
    if (q < 0) q = 0;
    if (q > 10000) q = 10000;
    return static_cast<float>(q) / 100.0f;
}
}  // namespace

float JudgeRules::GetAccuracy() const {
    if (judgedCount <= 0) return 100.0f;
    return Hundredths(static_cast<long long>(judgedCount) - missCount, judgedCount);
}

float JudgeRules::GetPerfectPercent() const {
    if (judgedCount <= 0) return 0.0f;
    return Hundredths(perfectCount, judgedCount);
}

int JudgeRules::GetScoreBonusBySpeed(float boxSpeed) {
    return WholePart(std::floor(std::fmax(0.0f, boxSpeed - GameConstants::DBSPEED)));
}

int JudgeRules::GetScoreBonusByGameSpeed(float timeScale) {
    return WholePart((timeScale - 1.0f) * 10.0f);
}

void JudgeRules::ResetTallies() {
    score = 0;
    combo = 0;
    perfectCount = 0;
    missCount = 0;
    judgedCount = 0;
}
