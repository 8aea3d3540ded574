#pragma once
// What a judgement shows and plays at the judge line: the judgement popup, the PERFECT burst,
// the lanes' dip and glow, and the miss sounds. Its objects are made before the first note, so
// no hit takes anything from the heap.
#include <cstddef>

#include "engine/base/math.h"

class GameController;
class LaneTouchEffect;
class TextScoreBonusEffect;

class HitEffects {
public:
    explicit HitEffects(GameController& play) : play_(play) {}

    TextScoreBonusEffect* Popup();          // the stage's judgement popup (made when it has none)
    LaneTouchEffect* LaneEffect(int lane);  // none for a lane without an effect
    // The popup and lane effects made, and the burst pool grown to the most bursts that can be
    // busy at once.
    void PrepareHitEffects(size_t burstsAtOnce);
    void PlayMissSound();  // one of the miss sounds, for a miss or a wrong tap
    void addTouchEffect(eng::Vec3 position, int lane);
    void PlayTouchAnim(int lane);
    void StartLoopTouchAnim(int lane);
    void StopLoopTouchAnime(int lane);

private:
    GameController& play_;
};
