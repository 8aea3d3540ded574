#pragma once
// What the play controller keeps for touch handling and the judging feedback: the lane touch
// effects, the judgement popup, the touch particle template, and the buffers one frame of
// touches is built in (kept between frames so a steady play frame allocates nothing).
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "play/rules/hit_test.h"
#include "play/notes/text_score_bonus_effect.h"
#include "play/notes/touch_effect.h"

class BoxBase;

struct NoteJudging {
    // One per lane under the judge line; found under the tap area, or made there.
    std::vector<eng::Ref<LaneTouchEffect>> listTouchEffect;
    // The stage's popup; found in the scene, or made under the controller.
    eng::Ref<TextScoreBonusEffect> textScoreBonusEffect;
    // The PERFECT particle; without one a bare particle object is made.
    eng::Prefab touchEffectPrefab;

    // The frame's buffers.
    std::vector<TouchInput> touches;
    std::vector<TouchableNote> notes;
    std::vector<BoxBase*> boxes;  // parallel to notes
    std::vector<float> laneX;
};
