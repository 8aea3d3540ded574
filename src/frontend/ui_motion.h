#pragma once
// Small components that screens attach to their objects: entrance animations, a beat pulse, the
// click sound, an option stepper and tabs (and, from the engine, frame-by-frame pictures).
#include <functional>
#include <optional>
#include <memory>
#include <vector>

#include "audio/bpm_tick.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image_animate.h"
#include "engine/tween/tween.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class SpriteRenderer;
class Text;
}  // namespace eng

enum class ShowAnimType { ZOOM_IN, ZOOM_OUT, SHAKE, MOVE_FROM_BOTTOM, MOVE_FROM_TOP, MOVE_FROM_LEFT, MOVE_FROM_RIGHT };

// The fields and rules both entrance animations share; they differ in what they move.
class ShowAnimationBase : public eng::Component {
public:
    ShowAnimType showAnimType = ShowAnimType::ZOOM_OUT;
    float timeAnim = 0.5f;
    float maxZoom = 5;
    float minZoom = 0;
    float maxWidth = 3000;
    float maxHeight = 3000;
    eng::Vec3 baseScale{1, 1, 1};
    eng::Vec2 basePosition;

    void Awake() override;
    void OnEnable() override { Animate(); }
    void OnDisable() override { Rewind(); }
    // Back to the start state at once (its tween killed, the base rotation restored).
    void Rewind();

protected:
    virtual bool HasTarget() const = 0;
    virtual eng::Vec2 Position() const = 0;
    virtual void SetPosition(eng::Vec2 p) = 0;
    virtual float Delay() const { return 0; }

private:
    void Animate();
    eng::Vec3 baseRotation_;
    // The kind of the last rewind: a kind changed since (a template sets it after Awake) puts
    // what the old one moved back to its base.
    std::optional<ShowAnimType> rewoundAs_;
    eng::TweenHandle tween_;
};

// Moves the anchored position of its UI rectangle, after delayTime.
class ShowAnimation : public ShowAnimationBase {
public:
    float delayTime = 0;
    void Awake() override;

protected:
    bool HasTarget() const override { return static_cast<bool>(animTarget_); }
    eng::Vec2 Position() const override;
    void SetPosition(eng::Vec2 p) override;
    float Delay() const override { return delayTime; }

private:
    eng::Ref<eng::RectTransform> animTarget_;
};

// Moves the local position of a plain scene object, at once.
class ShowAnimationTranform : public ShowAnimationBase {
protected:
    bool HasTarget() const override { return true; }
    eng::Vec2 Position() const override;
    void SetPosition(eng::Vec2 p) override;
};


class ImageScaleTick : public eng::Component, public ITickable {
public:
    eng::Vec2 scale{1.2f, 1.2f};
    float time = 0.5f;
    eng::Vec2 baseScale{1, 1};

    void Start() override;
    void Tick(int) override;

private:
    eng::Sequence pulse_;
};

// The click sound "clickText" on the button of its own object.
class ButtonController : public eng::Component {
public:
    void Start() override;
};

class CustomSelectOptionUI : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> optionObjs;
    eng::Ref<eng::Button> btnNext, btnPrevious, btnSelection;
    bool isCircleLoop = false;
    std::function<void(int)> onNextAction, onPreviousAction;
    int currentIndex = -1;
    int optionCount = 0;

    void Start() override;
    void SetCurrentSelection(int index);
    int GetCurrentSelection() const { return currentIndex; }
    void SelectNextOption();
    void SelectPreviousOption();

private:
    void ShowSelectedOption();
    void RefreshArrows();
};

class TabController;

class TabHeader : public eng::Component {
public:
    bool active = false;
    std::vector<eng::Ref<eng::GameObject>> listObjActive;
    eng::Ref<eng::GameObject> objInActive;
    eng::Ref<eng::Text> text;
    eng::Ref<TabController> controller;

    void Start() override;
    void setActive(bool on);
};

class TabController : public eng::Component {
public:
    std::vector<eng::Ref<TabHeader>> tabs;
    void Start() override;
    void DisableAllTab();
};

// A component with no behaviour (scenes mark objects with it).
class sprite : public eng::Component {};
