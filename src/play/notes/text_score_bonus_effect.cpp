/*
 * Runs the judgement popup as a small timeline kept in plain fields. PlayEffectByState picks the
 * word, hides the others and rewinds the clock; LateUpdate then moves the suffix's scale and alpha
 * on by frame time until the popup ends and its word is hidden. Create builds the objects that
 * both work on.
 */
#include "play/notes/text_score_bonus_effect.h"

#include <algorithm>

#include "engine/time/time.h"
#include "engine/tween/ease.h"

TextScoreBonusEffect* TextScoreBonusEffect::Create(eng::GameObject* parent) {
    eng::GameObject* root = eng::CreateObject("TextScoreBonusEffect", parent);
    auto* effect = root->AddComponent<TextScoreBonusEffect>();
    auto word = [root](const char* name) {
        eng::GameObject* g = eng::CreateObject(name, root);
        g->SetActive(false);
        return g->Self();
    };
    effect->gTextBad = word("Bad");
    effect->gTextCool = word("Cool");
    effect->gTextGood = word("Good");
    effect->gTextPerfect = word("Perfect");
    effect->mainText = eng::CreateObject("MainText", root)->Self();
    return effect;
}

void TextScoreBonusEffect::PlayEffectByState(HitState state, const std::string& suffix) {
    eng::Ref<eng::GameObject> picked;
    eng::Color color;
    switch (state) {
        case HitState::PERFECT: picked = gTextPerfect; color = colorEffectPerfect; break;
        case HitState::GOOD: picked = gTextGood; color = colorEffectGood; break;
        case HitState::COOL: picked = gTextCool; color = colorEffectCool; break;
        case HitState::BAD: picked = gTextBad; color = colorEffectBad; break;
        // Leaves before anything is changed, so a popup already on screen runs on.
        default: return;
    }
    for (auto* word : {&gTextBad, &gTextCool, &gTextGood, &gTextPerfect})
        if (eng::GameObject* g = word->Get()) g->SetActive(false);
    if (eng::GameObject* g = picked.Get()) g->SetActive(true);

    mainTextValue = suffix;
    mainTextColor = color;
    if (eng::GameObject* text = mainText.Get()) text->transform().SetLocalScale({0.5f, 0.5f, 0.0f});
    shown_ = picked;
    age_ = 0.0f;
    // Kept apart because the fade overwrites mainTextColor.a every frame, so that field cannot
    // also serve as the starting point.
    fadeFrom_ = color.a;
    playing_ = true;
    fresh_ = true;
}

namespace {
// In seconds, one after the other: the pop ends at 0.1, the stay at 0.6 and the fade at 1.0.
constexpr float kPop = 0.1f, kStay = 0.5f, kFade = 0.4f;
}  // namespace

void TextScoreBonusEffect::LateUpdate() {
    if (!playing_) return;
    eng::GameObject* text = mainText.Get();
    if (!text) {
        playing_ = false;
        return;
    }
    // Only the newest judgement stays on screen: popping again starts over.
    age_ += fresh_ ? 0.0f : eng::Time::deltaTime();
    fresh_ = false;
    const float pop = eng::Evaluate(eng::kDefaultEase, std::min(age_ / kPop, 1.0f));
    const float s = eng::Lerp(0.5f, 1.0f, pop);
    text->transform().SetLocalScale({s, s, eng::Lerp(0.0f, 1.0f, pop)});
    if (age_ >= kPop + kStay) {
        // At age 0.8 the fade is (0.8 - 0.1 - 0.5) / 0.4 = 0.5 of the way, before easing.
        const float fade = eng::Evaluate(eng::kDefaultEase, std::min((age_ - kPop - kStay) / kFade, 1.0f));
        mainTextColor.a = eng::Lerp(fadeFrom_, 0.0f, fade);
    }
    if (age_ >= kPop + kStay + kFade) {
        playing_ = false;
        if (eng::GameObject* g = shown_.Get()) g->SetActive(false);
    }
}

eng::GameObject* TextScoreBonusEffect::ShownWord() const {
    for (auto* word : {&gTextBad, &gTextCool, &gTextGood, &gTextPerfect})
        if (eng::GameObject* g = word->Get(); g && g->activeSelf()) return g;
    return nullptr;
}
