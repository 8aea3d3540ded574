#pragma once
// A singer on the stage: turns note events into animator triggers named after the note's
// direction, keeps its idle and hold animations one beat long at the song's tempo, tints its
// sprite after a miss, and answers the position questions of the camera and of swapping sides.
#include <memory>
#include <string>
#include <vector>

#include "audio/bpm_tick.h"
#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/base/math.h"
#include "engine/object/ref.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

class Character : public eng::Component, public ITickable {
public:
    eng::Ref<eng::Animator> animator;  // unset: the animator on this object or below
    std::string idleClip;                   // a clip of the animator's controller
    std::vector<std::string> singLongClip;  // the hold clip of each direction
    float idleSpeedScale = 1.0f;
    std::shared_ptr<const eng::Sprite> icon;
    std::shared_ptr<const eng::Sprite> iconDie;
    float offsetShowCam = 1.0f;  // from the centre to the left and right focus points
    eng::Ref<eng::GameObject> footTranform;
    eng::Ref<eng::GameObject> focusCameraTranform;
    bool isBoyfriendPrefab = false;
    float characterSelectionScale = 1.0f;
    eng::Color colorChangeWhenMiss{85.0f / 255, 40.0f / 255, 193.0f / 255, 1};

    void Awake() override;
    void Start() override;

    void Sing(int direction);
    void SingLongStart(int direction);
    void SingLongEnd(int direction);
    void MissNote(int direction);
    void Idle(int bpm);
    void Tick(int bpm) override { Idle(bpm); }  // a plain beat clock (a chooser's preview)
    void ChangeAnimator(std::shared_ptr<const eng::AnimatorController> controller);

    eng::Vec3 GetCenterPosition() const;
    eng::Vec3 GetLeftPosition() const;
    eng::Vec3 GetRightPosition() const;
    eng::Vec3 GetBottomPosition() const;
    eng::Vec3 GetFootPosition() const;
    void SetPosition(eng::Vec3 p);
    eng::Vec3 GetFocusScale() const { return {1, 1, 1}; }
    eng::Transform* GetFocusTransform() const;
    int GetSortingOrder() const;
    void SetSortingOrder(int order);

    float idleSpeed() const { return idleSpeed_; }
    eng::SpriteRenderer* spriteRenderer() const { return renderer_.Get(); }
    // Direction 0 ↔ 3 and 4 ↔ 7 while the sides are swapped.
    static int SwapDirection(int direction);

private:
    eng::Animator* Anim() const;
    eng::SpriteRenderer* Renderer();
    // Sets name + d (d mapped) when the animator has it, else falls back to n & 3 for n > 3.
    void Trigger(const std::string (&names)[8], int n);
    void ResetAllLongTriggers();
    void SetIdleSpeed(int bpm);
    void SetColour(eng::Color c);

    float idleSpeed_ = 1.0f;
    float lastTempo_ = 0.0f;
    eng::Ref<eng::SpriteRenderer> renderer_;
    eng::Color baseColour_{1, 1, 1, 1};
    bool started_ = false;
};
