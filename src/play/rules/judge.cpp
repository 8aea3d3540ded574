/*
 * Grades a first touch by its distance from the judge line and keeps the running tallies of one
 * play. PlayBoxTouchedEffectText and MissNote change the combo and the counts, while accuracy and
 * the PERFECT share are worked out from those counts on request. All additions saturate, so a long
 * play cannot wrap a counter.
 */
#include "play/rules/judge.h"

#include <cmath>

#include "core/game_constants.h"
#include "core/string_utils.h"
#include "play/rules/health.h"
#include "play/rules/int_math.h"

HitState JudgeRules::GetTouchQuality(float noteY, float lineY) {
    const float d = std::fabs(noteY - lineY);
    if (d <= PERFECT_DISTANCE) return HitState::PERFECT;
    if (d <= GOOD_DISTANCE) return HitState::GOOD;
    if (d <= COOL_DISTANCE) return HitState::COOL;
    return HitState::BAD;
}

// Raises combo before building the suffix, so a PERFECT at combo 1 shows " x2"; every other grade
// breaks the combo and shows no suffix. judgedCount is not raised here: NoteRules::touchedBox does
// that after this call.
JudgePopup JudgeRules::PlayBoxTouchedEffectText(float noteY, float lineY) {
    JudgePopup popup;
    popup.state = GetTouchQuality(noteY, lineY);
    int n = 0;
    if (popup.state == HitState::PERFECT) {
        CountUp(combo);
        CountUp(perfectCount);
        n = combo;
    } else {
        combo = 0;
    }
    popup.suffix = ComboSuffix(n);
    return popup;
}

std::string JudgeRules::ComboSuffix(int n) {
    return n < 2 ? std::string() : " x" + StringUtils::ToText(n);
}

int JudgeRules::GetScoreTouchedBonus(HitState state) const {
    switch (state) {
        // Uses the combo at the time of the call, so a long note is paid by the combo standing
        // when its hold ends. At combo 5 this gives 7.
        case HitState::PERFECT: return SaturatingAdd(combo, 2);
        case HitState::GOOD: return SCORE_TOUCHED_GOOD;
        case HitState::COOL: return SCORE_TOUCHED_COOL;
        default: return 0;
    }
}

void JudgeRules::MissNote(int damage, HealthRules& health) {
    if (!notDie) health.Decrease(damage);
    CountUp(missCount);
    CountUp(judgedCount);
    combo = 0;
}

void JudgeRules::MissPressButton(HealthRules& health) {
    if (!notDie) health.Decrease(1);
    combo = 0;
}

std::string JudgeRules::MissSoundName(int variant) {
    return "missnote" + StringUtils::ToText(variant);
}

namespace {
// Toward zero, kept inside int.
int WholePart(float v) { return TruncClamped(v, 2147483520.0f); }

// part / whole in hundredths of a percent, cut toward zero, then shown within 0..100. Counts can
// disagree for a moment (a missed long note is counted before it leaves the screen), hence the
// clamp; 64-bit so large counts cannot overflow.
float Hundredths(long long part, long long whole) {
    // 2 of 3 gives 20000 / 3 = 6666, shown as 66.66. Callers rule out a zero whole first.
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

// notDie is a mode, not a tally, so it survives the reset.
void JudgeRules::ResetTallies() {
    score = 0;
    combo = 0;
    perfectCount = 0;
    missCount = 0;
    judgedCount = 0;
}
