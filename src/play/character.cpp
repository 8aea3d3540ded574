/*
 * Computes the camera's focus points from the object's current position at each call; the
 * animation hooks have empty bodies.
 */
#include "play/character.h"

eng::Vec3 Character::GetLeftPosition() const {
    eng::Vec3 p = transform().position();
    p.x -= offsetShowCam;
    return p;
}

eng::Vec3 Character::GetRightPosition() const {
    eng::Vec3 p = transform().position();
    p.x += offsetShowCam;
    return p;
}

eng::Transform* Character::GetFocusTransform() const {
    // Gives null when no focus object is set, so callers must test the result before using it.
    eng::GameObject* focus = focusCameraTranform.Get();
    return focus ? &focus->transform() : nullptr;
}

// Animation hooks: the singer's animator is not built yet.
void Character::Sing(int) {}
void Character::SingLongStart(int) {}
void Character::SingLongEnd(int) {}
void Character::MissNote(int) {}
void Character::Idle(int) {}
