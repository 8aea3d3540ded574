#pragma once
// The idle motion of stages and screens: a layer that follows the stage background by a share
// of its movement, an object that shakes now and then, objects that swing from side to side (in
// the scene or in the UI), and an object that turns without end. Stage and screen templates
// place them; nothing else calls them.
#include "engine/base/math.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/rect_transform.h"
#include "play/stage/stage_play.h"

class ParallaxBackground : public eng::Component {
public:
    float parallaxEffectMultiplier = 0.0f;

    // The play whose background the layer follows.
    void Bind(StagePlayPtr play) { play_ = std::move(play); }
    void Start() override;
    void LateUpdate() override;

private:
    // The play's background; looked for until found, and weak: the stage may go first.
    bool FindTarget();
    eng::GameObject* Background() const { return play_ && play_->background ? play_->background() : nullptr; }
    StagePlayPtr play_;
    eng::Ref<eng::GameObject> target_;
    eng::Vec3 lastTargetPosition_{0, 0, 0};
};

class ShakeRandom : public eng::Component {
public:
    float minTime = 3.0f;
    float maxTime = 6.0f;
    float timeShake = 1.0f;
    eng::Vec3 strengthRotate{0, 0, 70};

    void Start() override;
    void OnDestroy() override;
    float interval() const { return interval_; }

private:
    float interval_ = 4.0f;
};

// x = range × cos((t + phase) × speed) about x = 0, t the engine's running time; a speed of 0
// leaves the object where it is.
class MovingLoop : public eng::Component {
public:
    float range = 3.0f;
    float speed = 2.0f;  // radians per second; its sign is drawn at each enable

    void OnEnable() override;
    void Update() override;
    float phase() const { return phase_; }

protected:
    // The x to show now; false when the object must not move.
    bool SwingX(float* x) const;

private:
    float phase_ = 0.0f;
};

// The same swing on the anchored position of the object's UI rectangle.
class MovingLopUI : public MovingLoop {
public:
    void OnEnable() override;
    void Update() override;

private:
    eng::Ref<eng::RectTransform> rect_;
};

class RotationLoop : public eng::Component {
public:
    float timePerLoop = 10.0f;

    void Start() override;
};

// The template components "ParallaxBackground", "ShakeRandom", "MovingLoop", "MovingLopUI" and
// "RotationLoop".
void RegisterStageMotionComponents();
