#pragma once
// Judging of the player's touches and the tallies of one play: grades, combo, the judgement
// popup's suffix, score, misses, wrong taps, accuracy and the share of PERFECT judgements.
// Plain rules with no scene objects; GameController owns one and wraps it: it shows the popup,
// refreshes the HUD, plays lane effects, haptics and the miss sound, and raises its events.
#include <string>

class HealthRules;

enum class HitState { PERFECT = 0, GOOD = 1, COOL = 2, BAD = 3 };

// What the judgement popup shows for a first touch.
struct JudgePopup {
    HitState state = HitState::BAD;
    std::string suffix;  // "" or " x" followed by the combo
};

class JudgeRules {
public:
    static constexpr float PERFECT_DISTANCE = 1.0f;
    static constexpr float GOOD_DISTANCE = 2.0f;
    static constexpr float COOL_DISTANCE = 4.0f;
    static constexpr int SCORE_TOUCHED_GOOD = 2;
    static constexpr int SCORE_TOUCHED_COOL = 1;

    int score = 0;
    int combo = 0;
    int perfectCount = 0;
    int missCount = 0;    // player notes that passed the miss line untouched; never wrong taps
    // Player notes judged: touched or missed. Counted at the judgement, not when the note
    // leaves the screen, so a judged note still on screen cannot pull the accuracy down.
    int judgedCount = 0;
    // Mirror of the debug flag GameController::notDie: misses and wrong taps cost no health.
    bool notDie = false;

    // Grade by the distance of the note's start from the judge line (bounds inclusive).
    static HitState GetTouchQuality(float noteY, float lineY);
    // Judges a player note's first touch: combo, perfectCount, and what the popup shows.
    JudgePopup PlayBoxTouchedEffectText(float noteY, float lineY);
    // "" below 2, else " x" and n in decimal.
    static std::string ComboSuffix(int n);
    // PERFECT: combo + 2, GOOD: 2, COOL: 1, BAD (and anything else): 0.
    int GetScoreTouchedBonus(HitState state) const;
    void updateScore(int value) { score = value; }

    // A player note passed the miss line untouched: counted as judged and missed.
    void MissNote(int damage, HealthRules& health);
    // A wrong tap. The caller plays the lane feedback and mutes the vocals before, and after it
    // requests the sound MissSoundName(1..3) through the sound-effects switch and announces it.
    // missCount is left alone.
    void MissPressButton(HealthRules& health);
    // "missnote" + variant (the caller picks 1..3 at random).
    static std::string MissSoundName(int variant);

    // 100 with nothing judged; else the kept share in hundredths cut toward zero, within 0..100.
    float GetAccuracy() const;
    // 0 with nothing judged; else the PERFECT share in hundredths cut toward zero, within 0..100.
    float GetPerfectPercent() const;

    // Not added to the score by play; kept for the HUD's use.
    static int GetScoreBonusBySpeed(float boxSpeed);
    static int GetScoreBonusByGameSpeed(float timeScale);

    // The tallies of a fresh play (the controller's replay).
    void ResetTallies();
};
