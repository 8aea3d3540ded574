#pragma once
// The judgement popup of the play screen: one of four judgement words and the combo suffix,
// which pops in, stays half a second and fades. A new popup replaces the one on screen.
// The words' art comes with the stage; the texts are kept here until a text widget exists.
#include <string>

#include "engine/object/game_object.h"
#include "engine/base/math.h"
#include "engine/object/ref.h"
#include "play/rules/judge.h"

class TextScoreBonusEffect : public eng::Component {
public:
    eng::Color colorEffectBad, colorEffectCool, colorEffectGood, colorEffectPerfect;
    eng::Ref<eng::GameObject> gTextBad, gTextCool, gTextGood, gTextPerfect;
    // The suffix text's object: its scale pops; its text and colour live below.
    eng::Ref<eng::GameObject> mainText;
    std::string mainTextValue;
    eng::Color mainTextColor;

    // Made without a stage: the four words and the suffix as empty child objects.
    static TextScoreBonusEffect* Create(eng::GameObject* parent);

    // Nothing happens for a state outside the four.
    void PlayEffectByState(HitState state, const std::string& suffix);
    // The judgement word on screen now, if any.
    eng::GameObject* ShownWord() const;

    // The pop, the stay and the fade, as plain state advanced each frame: a popup every hit
    // takes nothing from the heap.
    void LateUpdate() override;

private:
    eng::Ref<eng::GameObject> shown_;  // the word this popup shows
    float age_ = 0.0f;                 // seconds since it popped
    float fadeFrom_ = 1.0f;            // the colour's alpha when the fade begins
    bool playing_ = false;
    bool fresh_ = false;  // popped this frame: the first advance is by no time
};
