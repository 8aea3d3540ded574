/*
 * Shows the word for a hit judgement and animates the text beside it. Create builds the objects,
 * with the four words hidden. PlayEffectByState then swaps the shown word, stores the text and
 * colour in mainTextValue and mainTextColor, and starts a timed sequence that hides the word at
 * its end.
 */
#include "play/text_score_bonus_effect.h"

#include "engine/tween/tween.h"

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
        // Leaves before anything is touched, so a state without a word lets the previous one
        // finish its run.
        default: return;
    }
    for (auto* word : {&gTextBad, &gTextCool, &gTextGood, &gTextPerfect})
        if (eng::GameObject* g = word->Get()) g->SetActive(false);
    if (eng::GameObject* g = picked.Get()) g->SetActive(true);

    mainTextValue = suffix;
    mainTextColor = color;
    eng::GameObject* text = mainText.Get();
    if (!text) return;
    // Only the newest judgement stays on screen.
    eng::Tweens::KillTweensOf(text);
    text->transform().SetLocalScale({0.5f, 0.5f, 0.0f});
    auto fade = eng::Tween::To<float>([this] { return mainTextColor.a; },
                                      [this](float a) { mainTextColor.a = a; }, 0.0f, 0.4f, text);
    // Grows for 0.1 s, holds for 0.5 s and fades for 0.4 s, so the word goes after about one
    // second. The callback holds its own copy of picked, a reference checked again when it runs.
    eng::Tweens::NewSequence(text)
        .Append(eng::Tweens::ScaleTo(text->transform(), {1, 1, 1}, 0.1f))
        .AppendInterval(0.5f)
        .Append(fade)
        .OnComplete([picked] {
            if (eng::GameObject* g = picked.Get()) g->SetActive(false);
        });
}

// At most one word is active, since PlayEffectByState switches all four off before it turns one
// on.
eng::GameObject* TextScoreBonusEffect::ShownWord() const {
    for (auto* word : {&gTextBad, &gTextCool, &gTextGood, &gTextPerfect})
        if (eng::GameObject* g = word->Get(); g && g->activeSelf()) return g;
    return nullptr;
}
