/*
 * Watches the screen's size, orientation and safe area for all canvases together and raises an
 * event or refits the safe areas on a change. Helpers register in Awake and leave in OnDestroy;
 * they share one record of the last seen values, and only the first in the list compares it with
 * the screen in Update. Separately, CanvasScaleMatchModifier chooses whether a canvas scales by
 * width or by height.
 */
#include "frontend/canvas_helper.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

CanvasHelper::Shared& CanvasHelper::state() {
    static Shared s;
    // Every engine run starts from nothing: instances of an earlier run are gone.
    if (s.run != eng::Engine::RunId()) {
        s = Shared{};
        s.run = eng::Engine::RunId();
    }
    return s;
}

void CanvasHelper::ResetShared() {
    state() = Shared{};
    state().run = eng::Engine::RunId();
}

// Judged from the size alone, so only these two values occur; a square screen counts as portrait.
ScreenOrientation CanvasHelper::CurrentOrientation() {
    return eng::Screen::width() > eng::Screen::height() ? ScreenOrientation::LandscapeLeft
                                                        : ScreenOrientation::Portrait;
}

void CanvasHelper::Awake() {
    Shared& s = state();
    if (std::find(s.registered.begin(), s.registered.end(), this) == s.registered.end())
        s.registered.push_back(this);
    if (auto* rt = gameObject().GetComponent<eng::RectTransform>()) rectTransform_ = rt->Self<eng::RectTransform>();
    if (eng::GameObject* child = gameObject().FindChild("SafeArea"))
        if (auto* rt = child->GetComponent<eng::RectTransform>()) safeAreaTransform_ = rt->Self<eng::RectTransform>();
    // The first helper records the present screen as the baseline, so Update does not report the
    // starting size as a change.
    if (!s.isInitialized) {
        s.lastOrientation = CurrentOrientation();
        s.lastResolution = {static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
        s.lastSafeArea = eng::Screen::safeArea();
        s.isLandscape = eng::Screen::height() < eng::Screen::width();
        s.isInitialized = true;
    }
}

void CanvasHelper::SetSafeArea(eng::RectTransform* area) {
    safeAreaTransform_ = area ? area->Self<eng::RectTransform>() : eng::Ref<eng::RectTransform>();
}

// The list holds plain pointers, so a destroyed helper has to leave it. If it was the first, the
// next one takes over the watching.
void CanvasHelper::OnDestroy() { std::erase(state().registered, this); }

// Writes the safe area as anchors, that is, as shares of the screen: on 1000 by 2000, an area at y
// 100 that is 1800 high gives anchors from 0.05 to 0.95 vertically.
void CanvasHelper::FitSafeAreaRect() {
    eng::RectTransform* area = safeAreaTransform_.Get();
    if (!area) return;
    const eng::ScreenRect safe = eng::Screen::safeArea();
    const float W = static_cast<float>(eng::Screen::width()), H = static_cast<float>(eng::Screen::height());
    if (W <= 0 || H <= 0) return;
    area->anchorMin = {safe.x / W, safe.y / H};
    area->anchorMax = {(safe.x + safe.width) / W, (safe.y + safe.height) / H};
}

void CanvasHelper::Update() {
    Shared& s = state();
    // One watcher is enough; the others would only repeat the same comparison against the shared
    // record.
    if (s.registered.empty() || s.registered.front() != this) return;
    // Off the phone only the size is watched; on it, the orientation and the safe area are.
    if (!onPhone) {
        const eng::Vec2 res{static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
        if (!(res == s.lastResolution)) ApplyResolution();
        return;
    }
    if (CurrentOrientation() != s.lastOrientation) ApplyOrientation();
    if (!(eng::Screen::safeArea() == s.lastSafeArea)) ApplySafeArea();
}

void CanvasHelper::ApplyOrientation() {
    Shared& s = state();
    s.lastOrientation = CurrentOrientation();
    // The size is recorded along with the orientation, so ApplyResolution does not announce the
    // same turn again. All of it is stored before the event, and handlers already read the new
    // state.
    s.lastResolution = {static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
    s.isLandscape = s.lastOrientation == ScreenOrientation::LandscapeLeft ||
                    s.lastOrientation == ScreenOrientation::LandscapeRight;
    onOrientationChange.Raise();
}

void CanvasHelper::ApplyResolution() {
    Shared& s = state();
    const eng::Vec2 res{static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
    // Checked again here, so a direct call with an unchanged size raises nothing.
    if (res == s.lastResolution) return;
    s.lastResolution = res;
    s.isLandscape = res.y < res.x;
    onResolutionChange.Raise();
}

void CanvasHelper::ApplySafeArea() {
    Shared& s = state();
    const eng::ScreenRect safe = eng::Screen::safeArea();
    if (safe == s.lastSafeArea) return;
    s.lastSafeArea = safe;
    // A copy: fitting never changes the list, but a handler elsewhere might.
    const std::vector<CanvasHelper*> all = s.registered;
    for (CanvasHelper* c : all) c->FitSafeAreaRect();
}

eng::Vec2 CanvasHelper::GetCanvasSize() {
    const Shared& s = state();
    if (s.registered.empty()) return {};
    const eng::RectTransform* rt = s.registered.front()->rectTransform_.Get();
    return rt ? rt->sizeDelta : eng::Vec2{};
}

// The first registered helper with a safe area answers, which need not be the first in the list;
// with none, the canvas size stands in.
eng::Vec2 CanvasHelper::GetSafeAreaSize() {
    for (const CanvasHelper* c : state().registered)
        if (const eng::RectTransform* rt = c->safeAreaTransform_.Get()) return rt->sizeDelta;
    return GetCanvasSize();
}

// Returns 1 to match the height, 0 to match the width and -1 for a screen without size. With a
// reference of 640 by 1137.7778, a 1080 by 1440 screen needs only 853.3 of height, so it matches
// height; 1080 by 2400 needs 1422.2 and matches width.
float CanvasScaleMatchModifier::MatchFor(eng::Vec2 ref, float w, float h) {
    if (!(w > 0) || !(h > 0)) return -1;
    // The reference is 9:16 to four decimals: an exact 9:16 screen must not tip to height by
    // the rounding of 1137.7778, so the comparison allows for it.
    const float need = ref.x * h / w;
    return ref.y - need > 1e-3f * ref.y ? 1.0f : 0.0f;
}

void CanvasScaleMatchModifier::UpdateMatch() {
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    if (w == lastWidth) return;
    const float match = MatchFor(referenceSize, w, h);
    // lastWidth is left alone here, so the next call tries again once the screen has a size.
    if (match < 0) return;  // nothing to fit
    lastWidth = w;
    if (auto* canvas = gameObject().GetComponent<eng::Canvas>()) {
        canvas->matchWidthOrHeight = match;
        canvas->FitToScreen();
    }
}
