/*
 * Runs the small motions and controls of the front end's screens: entrance animations, a beat
 * pulse, a click sound, an option stepper and tabs. An entrance stores its resting pose in
 * Awake(), Rewind() moves it to the start of its kind and Animate() plays it back to rest. The
 * stepper and the tabs work by switching objects on and off. Most of the components take what they
 * need in Awake() or Start(), which therefore has to run before their other methods.
 */
#include "frontend/ui_motion.h"

#include <cmath>

#include "audio/sound_manager.h"
#include "core/game_constants.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

// ---- Entrance animations ----

void ShowAnimationBase::Awake() {
    // The resting pose must be read before Rewind() moves the object away from it, since it is
    // where each entrance ends.
    baseScale = transform().localScale();
    baseRotation_ = transform().localEulerAngles();
    basePosition = Position();
    Rewind();
}

void ShowAnimation::Awake() {
    // The target has to be set before the base Awake(), which calls Position(); without it the
    // resting position would be read as 0, 0.
    if (auto* rt = gameObject().GetComponent<eng::RectTransform>()) animTarget_ = rt->Self<eng::RectTransform>();
    ShowAnimationBase::Awake();
}

eng::Vec2 ShowAnimation::Position() const {
    const eng::RectTransform* rt = animTarget_.Get();
    return rt ? eng::Vec2{rt->anchoredPosition.x, rt->anchoredPosition.y} : eng::Vec2{};
}
void ShowAnimation::SetPosition(eng::Vec2 p) {
    // Only x and y belong to the entrance; z is written back as it was.
    if (eng::RectTransform* rt = animTarget_.Get()) rt->anchoredPosition = {p.x, p.y, rt->anchoredPosition.z};
}
eng::Vec2 ShowAnimationTranform::Position() const {
    const eng::Vec3 p = transform().localPosition();
    return {p.x, p.y};
}
void ShowAnimationTranform::SetPosition(eng::Vec2 p) {
    const eng::Vec3 at = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, at.z});
}

// Puts the object at the start of its entrance, without playing it. It may be called again after
// showAnimType has changed: what the former kind had altered is then restored first.
void ShowAnimationBase::Rewind() {
    if (!HasTarget()) return;
    tween_.Kill();
    // Only what the kind animates: a zoom panel moved after it was made stays where it is.
    if (rewoundAs_ && *rewoundAs_ != showAnimType) {
        const eng::Vec2 was = Position();
        switch (*rewoundAs_) {
            case ShowAnimType::ZOOM_IN:
            case ShowAnimType::ZOOM_OUT: transform().SetLocalScale(baseScale); break;
            case ShowAnimType::SHAKE: transform().SetLocalEulerAngles(baseRotation_); break;
            case ShowAnimType::MOVE_FROM_BOTTOM:
            case ShowAnimType::MOVE_FROM_TOP: SetPosition({was.x, basePosition.y}); break;
            case ShowAnimType::MOVE_FROM_LEFT:
            case ShowAnimType::MOVE_FROM_RIGHT: SetPosition({basePosition.x, was.y}); break;
        }
    }
    rewoundAs_ = showAnimType;
    const eng::Vec2 at = Position();
    switch (showAnimType) {
        // With a resting scale of 1 and a maxZoom of 1.5 the panel starts at 1.5 and shrinks to 1.
        case ShowAnimType::ZOOM_IN: transform().SetLocalScale(baseScale * maxZoom); break;
        case ShowAnimType::ZOOM_OUT: transform().SetLocalScale(baseScale * minZoom); break;
        case ShowAnimType::SHAKE: transform().SetLocalEulerAngles(baseRotation_); break;
        // Starts are measured from the resting position and not the present one, so repeated calls
        // do not drift: with a resting y of 100 and a maxHeight of 800 the start is -700 each
        // time.
        case ShowAnimType::MOVE_FROM_BOTTOM: SetPosition({at.x, basePosition.y - maxHeight}); break;
        case ShowAnimType::MOVE_FROM_TOP: SetPosition({at.x, basePosition.y + maxHeight}); break;
        case ShowAnimType::MOVE_FROM_LEFT: SetPosition({basePosition.x - maxWidth, at.y}); break;
        case ShowAnimType::MOVE_FROM_RIGHT: SetPosition({basePosition.x + maxWidth, at.y}); break;
    }
}

// Plays from wherever the object is now to its resting pose, so Rewind() has to come first for the
// full entrance. A second call stops the running tween and carries on from the point reached.
void ShowAnimationBase::Animate() {
    if (!HasTarget()) return;
    tween_.Kill();
    // The tween belongs to the game object, so its callbacks hold a Ref and test it in case the
    // component is gone.
    eng::Ref<ShowAnimationBase> self = Self<ShowAnimationBase>();
    switch (showAnimType) {
        case ShowAnimType::ZOOM_IN:
        case ShowAnimType::ZOOM_OUT:
            tween_ = eng::Tweens::ScaleTo(transform(), baseScale, timeAnim);
            break;
        case ShowAnimType::SHAKE: {
            // Strength 10°, 10 shakes, fading out; the turn of each shake varies (randomness 45).
            const eng::Vec3 rot = baseRotation_;
            tween_ = eng::Tween::To<float>(
                [] { return 0.0f; },
                [self, rot](float t) {
                    if (!self) return;
                    // t runs evenly from 0 to 1, so it is the share of the time that has passed.
                    // At t = 0.025 the main sine is 1, the fade 0.975 and the varying factor about
                    // 1.23, which gives a turn of about 11.9°. The turn stays below 12.5°.
                    const float fade = 1.0f - t;
                    const float wobble = std::sin(t * 10.0f * 2.0f * 3.14159265f) *
                                         (1.0f + 0.25f * std::sin(t * 45.0f));
                    self->transform().SetLocalEulerAngles({rot.x, rot.y, rot.z + 10.0f * fade * wobble});
                },
                1.0f, timeAnim, gameObject())
                         .SetEase(eng::Ease::Linear)
                         .OnComplete([self, rot] {
                             if (self) self->transform().SetLocalEulerAngles(rot);
                         });
            break;
        }
        case ShowAnimType::MOVE_FROM_BOTTOM:
        case ShowAnimType::MOVE_FROM_TOP:
        case ShowAnimType::MOVE_FROM_LEFT:
        case ShowAnimType::MOVE_FROM_RIGHT:
            tween_ = eng::Tween::To<eng::Vec2>([self] { return self ? self->Position() : eng::Vec2{}; },
                                               [self](eng::Vec2 p) {
                                                   if (self) self->SetPosition(p);
                                               },
                                               basePosition, timeAnim, gameObject());
            break;
        default:
            return;
    }
    // Set once here for whichever tween was built above; an unknown kind has already returned.
    tween_.SetDelay(Delay());
}

// ---- Beat pulse ----

void ImageScaleTick::Start() {
    // The scale at this moment is the one each pulse returns to.
    const eng::Vec3 s = transform().localScale();
    baseScale = {s.x, s.y};
}

void ImageScaleTick::Tick(int) {
    // A beat may come before the last pulse is over. Stopping it and going back to the base scale
    // makes each pulse start from the same size.
    pulse_.Kill();
    transform().SetLocalScale({baseScale.x, baseScale.y, 0});
    pulse_ = eng::Tweens::NewSequence(gameObject());
    // Grows for `time` and shrinks for `time`, so a pulse with a time of 0.1 lasts 0.2 s.
    pulse_.Append(eng::Tweens::ScaleTo(transform(), {scale.x, scale.y, 0}, time))
        .Append(eng::Tweens::ScaleTo(transform(), {baseScale.x, baseScale.y, 0}, time));
}

// ---- Click sound ----

void ButtonController::Start() {
    // On an object without a Button nothing is connected.
    if (auto* button = gameObject().GetComponent<eng::Button>())
        button->onClick.Connect(*this, [] {
            if (auto* m = AudioManager2::Instance()) m->PlaySFX("clickText", "", -1.0f);
        });
}

// ---- Option stepper ----

void CustomSelectOptionUI::Start() {
    // The options are counted once, here; the stepping methods rely on this count.
    optionCount = static_cast<int>(optionObjs.size());
    auto self = Self<CustomSelectOptionUI>();
    auto next = [self] {
        if (self) self->SelectNextOption();
    };
    // Replaces the handlers instead of adding one, so a click cannot step twice if Start() runs
    // again. The selection button steps forward just like the next button.
    if (eng::Button* b = btnNext.Get()) b->ReplaceClickHandlers(*this, next);
    if (eng::Button* b = btnPrevious.Get())
        b->ReplaceClickHandlers(*this, [self] {
            if (self) self->SelectPreviousOption();
        });
    if (eng::Button* b = btnSelection.Get()) b->ReplaceClickHandlers(*this, next);
    SetCurrentSelection(0);
}

void CustomSelectOptionUI::SetCurrentSelection(int i) {
    // An index out of range or already current changes nothing. Neither callback is called from
    // here, so code can set the choice without setting off the actions of a click.
    if (i < 0 || i >= optionCount || i == currentIndex) return;
    currentIndex = i;
    ShowSelectedOption();
    RefreshArrows();
}

void CustomSelectOptionUI::SelectNextOption() {
    if (optionCount <= 0) return;  // nothing to step through
    if (!isCircleLoop && currentIndex >= optionCount - 1) return;
    // With three options the step from index 2 goes to 0. That happens only with isCircleLoop,
    // since the line above stops at the last option otherwise.
    currentIndex = currentIndex == optionCount - 1 ? 0 : currentIndex + 1;
    RefreshArrows();
    ShowSelectedOption();
    // Called last, when the new option and the arrows are already shown.
    if (onNextAction) onNextAction(currentIndex);
}

void CustomSelectOptionUI::SelectPreviousOption() {
    if (optionCount <= 0) return;
    if (!isCircleLoop && currentIndex <= 0) return;
    // Going back from index 0 leads to the last option, which is 2 of three.
    currentIndex = currentIndex - 1 < 0 ? optionCount - 1 : currentIndex - 1;
    RefreshArrows();
    ShowSelectedOption();
    if (onPreviousAction) onPreviousAction(currentIndex);
}

void CustomSelectOptionUI::ShowSelectedOption() {
    for (int i = 0; i < static_cast<int>(optionObjs.size()); ++i)
        if (eng::GameObject* g = optionObjs[static_cast<size_t>(i)].Get()) g->SetActive(i == currentIndex);
}

void CustomSelectOptionUI::RefreshArrows() {
    // In a loop neither end exists, so the arrows are left as they are. Otherwise the first option
    // hides the previous arrow and the last one hides the next arrow.
    if (isCircleLoop) return;
    if (eng::Button* b = btnNext.Get()) b->gameObject().SetActive(currentIndex < optionCount - 1);
    if (eng::Button* b = btnPrevious.Get()) b->gameObject().SetActive(currentIndex > 0);
}

// ---- Tabs ----

void TabHeader::Start() {
    // Climbs from the parent upwards, so the nearest TabController above the header is the one it
    // joins.
    for (eng::GameObject* g = gameObject().parent(); g; g = g->parent())
        if (auto* c = g->GetComponent<TabController>()) {
            controller = c->Self<TabController>();
            break;
        }
}

void TabHeader::setActive(bool on) {
    // Turning a tab on first turns off all the controller's tabs, this one included, and then sets
    // it below. Those inner calls pass false, so they do not come back here. A tab that is already
    // on leaves the others alone.
    if (TabController* c = controller.Get(); c && on && !active) c->DisableAllTab();
    active = on;
    for (const auto& ref : listObjActive)
        if (eng::GameObject* g = ref.Get()) g->SetActive(on);
    if (eng::GameObject* g = objInActive.Get()) g->SetActive(!on);
    if (eng::Text* t = text.Get()) t->color = on ? GameConstants::maColor : eng::Color{1, 1, 1, 1};
}

void TabController::Start() {
    // Emptied first so that a second Start() does not list a header twice. Headers added later are
    // not in the list.
    tabs.clear();
    for (TabHeader* t : gameObject().GetComponentsInChildren<TabHeader>(true))
        tabs.push_back(t->Self<TabHeader>());
}

void TabController::DisableAllTab() {
    for (const auto& ref : tabs)
        if (TabHeader* t = ref.Get()) t->setActive(false);
}
