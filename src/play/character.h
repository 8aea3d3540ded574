#pragma once
// A singer on the stage, as far as play asks of it: the points the camera centres on, and the
// animations a note triggers. The animator-driven singer fills in the animation hooks; until
// then they do nothing.
#include "engine/object/game_object.h"
#include "engine/core/math.h"
#include "engine/object/ref.h"

class Character : public eng::Component {
public:
    float offsetShowCam = 1.0f;  // from the centre to the left and right focus points
    eng::Ref<eng::GameObject> focusCameraTranform;  // where the camera centres, when set

    eng::Vec3 GetLeftPosition() const;
    eng::Vec3 GetRightPosition() const;
    eng::Transform* GetFocusTransform() const;

    void Sing(int direction);
    void SingLongStart(int direction);
    void SingLongEnd(int direction);
    void MissNote(int direction);
    void Idle(int bpm);
};
