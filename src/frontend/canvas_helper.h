#pragma once
// Screen adaptation: CanvasHelper keeps a canvas's "SafeArea" child fitted to the screen's safe
// area and watches the screen for orientation, resolution and safe-area changes;
// CanvasScaleMatchModifier makes a canvas scale with the screen's width, or with its height on
// screens relatively wider than 9:16.
#include <vector>

#include "engine/object/game_object.h"
#include "engine/base/event.h"
#include "engine/render/screen.h"

namespace eng {
class Canvas;
class RectTransform;
}  // namespace eng

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class CanvasHelper : public eng::Component {
public:
    // What the screen is: a phone or tablet (orientation and safe area watched) or not (the
    // resolution watched). The desktop is not a phone; tests may say otherwise.
    static inline bool onPhone = false;

    static inline eng::Event<> onOrientationChange;
    static inline eng::Event<> onResolutionChange;
    static bool isLandscape() { return state().isLandscape; }
    static eng::Vec2 GetCanvasSize();
    static eng::Vec2 GetSafeAreaSize();
    static const std::vector<CanvasHelper*>& registeredCanvases() { return state().registered; }

    void Awake() override;
    void Start() override { FitSafeAreaRect(); }
    void Update() override;
    void OnDestroy() override;

    void FitSafeAreaRect();
    // The box kept on the safe area, in place of the "SafeArea" child found on creation (a
    // template makes the children after the components).
    void SetSafeArea(eng::RectTransform* area);
    eng::RectTransform* safeArea() const { return safeAreaTransform_.Get(); }

    // The orientation the screen shows (a phone reports its own; elsewhere from the size).
    static ScreenOrientation CurrentOrientation();
    // Back to the state before any instance was made (engine teardown, tests).
    static void ResetShared();

private:
    struct Shared {
        std::vector<CanvasHelper*> registered;  // instances remove themselves when destroyed
        bool isInitialized = false;
        ScreenOrientation lastOrientation = ScreenOrientation::Portrait;
        eng::Vec2 lastResolution{0, 0};
        eng::ScreenRect lastSafeArea{};
        bool isLandscape = false;
        unsigned long long run = 0;  // the engine run the state belongs to
    };
    static Shared& state();
    void ApplyOrientation();
    void ApplyResolution();
    void ApplySafeArea();
    eng::Ref<eng::RectTransform> rectTransform_;
    eng::Ref<eng::RectTransform> safeAreaTransform_;
};

class CanvasScaleMatchModifier : public eng::Component {
public:
    eng::Vec2 referenceSize{640.0f, 1137.7778f};
    float lastWidth = 0;
    // The editor path of the engine this follows: checked every frame (on the desktop the
    // window can be resized at any time).
    static inline bool checkEveryFrame = true;

    void Awake() override { UpdateMatch(); }
    void Update() override {
        if (checkEveryFrame) UpdateMatch();
    }
    void UpdateMatch();
    // The match a screen of w × h gets: 0 (width) or 1 (height); -1 for a screen of no size.
    static float MatchFor(eng::Vec2 reference, float w, float h);
};
