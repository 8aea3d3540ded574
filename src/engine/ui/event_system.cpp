#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/time/frame_hooks.h"
#include "engine/input/input.h"
#include "engine/input/key_fingers.h"
#include "engine/object/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"

namespace eng {

namespace {

struct Pointer {
    int id = 0;
    Ref<Component> press;  // the press handler
    Ref<Component> drag;   // the drag handler that may take over
    Vec2 pressPos, lastPos;
    bool dragging = false;
    bool live = false;
};

struct State {
    std::vector<Pointer> pointers;
    Ref<Selectable> focus;
};

State& S() {
    static State s;
    return s;
}

bool Live(const Component* c) { return c && c->isActiveAndEnabled(); }

// The nearest component of type T on the object or above it, inside its canvas.
template <class T>
Component* NearestUp(const GameObject* obj) {
    for (const GameObject* g = obj; g; g = g->parent()) {
        for (const auto& c : g->components())
            if (Live(c.get()) && dynamic_cast<T*>(c.get())) return c.get();
        if (g->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

Pointer* FindPointer(int id) {
    for (Pointer& p : S().pointers)
        if (p.live && p.id == id) return &p;
    return nullptr;
}

bool Usable(const Selectable* s) { return s && s->isActiveAndEnabled() && s->IsInteractable(); }

PointerEvent EventOf(const Pointer& p, Vec2 at) {
    return {p.id, at, p.pressPos, at - p.lastPos, {}};
}

void Begin(const Touch& t, const UiLayout& layout) {
    const int hit = layout.HitTest(t.position);
    if (hit < 0) return;
    Input::ClaimTouch(t.fingerId);
    const GameObject* obj = layout.nodes()[static_cast<size_t>(hit)].object;
    Pointer p;
    p.id = t.fingerId;
    p.pressPos = p.lastPos = t.position;
    p.live = true;
    if (Component* h = NearestUp<IPointerHandler>(obj)) p.press = h->Self();
    if (Component* d = NearestUp<IDragHandler>(obj)) p.drag = d->Self();
    // A widget that holds its input takes the finger and does nothing with it.
    auto* sel = dynamic_cast<Selectable*>(p.press.Get());
    if (sel && sel->InputHeld()) {
        if (p.drag == p.press) p.drag.Reset();
        p.press.Reset();
        sel = nullptr;
    }
    // A press moves the focus to a widget that takes text, and away from any other.
    SetFocus(Usable(sel) && sel->TakesFocusOnPress() ? sel : nullptr);
    Pointer* slot = nullptr;
    for (Pointer& q : S().pointers)
        if (!q.live) slot = &q;
    if (slot)
        *slot = p;
    else
        S().pointers.push_back(p);
    Pointer& live = slot ? *slot : S().pointers.back();
    const PointerEvent e = EventOf(live, t.position);
    if (auto* h = dynamic_cast<IPointerHandler*>(live.press.Get())) h->OnPointerDown(e);
    if (auto* d = dynamic_cast<IDragHandler*>(live.drag.Get()); d && d->DragsAtOnce()) {
        live.dragging = true;
        d->OnBeginDrag(e);
        d->OnDrag(e);
    }
}

void Move(Pointer& p, const Touch& t) {
    const PointerEvent e = EventOf(p, t.position);
    auto* d = dynamic_cast<IDragHandler*>(p.drag.Get());
    if (!p.dragging && d) {
        const Vec2 moved = t.position - p.pressPos;
        if (std::sqrt(moved.x * moved.x + moved.y * moved.y) >= kDragThreshold) {
            p.dragging = true;
            // The drag takes the pointer over: the press ends without a click.
            if (auto* h = dynamic_cast<IPointerHandler*>(p.press.Get()); h && p.press != p.drag)
                h->OnPointerUp(e);
            if (p.press != p.drag) p.press.Reset();
            d->OnBeginDrag(e);
        }
    }
    if (p.dragging && d) d->OnDrag(e);
    p.lastPos = t.position;
}

void End(Pointer& p, const Touch& t, const UiLayout& layout) {
    const PointerEvent e = EventOf(p, t.position);
    if (p.dragging) {
        if (auto* d = dynamic_cast<IDragHandler*>(p.drag.Get())) d->OnEndDrag(e);
    } else if (auto* h = dynamic_cast<IPointerHandler*>(p.press.Get())) {
        h->OnPointerUp(e);
        const int hit = layout.HitTest(t.position);
        const bool over =
            hit >= 0 && NearestUp<IPointerHandler>(layout.nodes()[static_cast<size_t>(hit)].object) ==
                            p.press.Get();
        if (over && t.phase == TouchPhase::Ended && p.press) h->OnPointerClick(e);
    }
    if (auto* h = dynamic_cast<IPointerHandler*>(p.press.Get()); h && p.dragging && p.press == p.drag)
        h->OnPointerUp(e);
    p = Pointer{};
}

// Whether an element drawn over the widget covers its centre (a panel over the screen behind
// it): a pointer cannot reach it there, and neither does the keyboard.
bool Covered(const UiLayout& layout, const Selectable* s) {
    const UiNode* n = layout.NodeOf(&s->gameObject());
    if (!n) return false;
    const Vec2 c{n->rect.x + n->rect.w * 0.5f, n->rect.y + n->rect.h * 0.5f};
    const int hit = layout.HitTest({c.x, static_cast<float>(Screen::height()) - c.y});
    return hit >= n->end;
}

bool Under(const GameObject* g, const GameObject* root) {
    for (; g; g = g->parent())
        if (g == root) return true;
    return false;
}

// Interactable widgets in layout order that nothing covers, under the newest open focus scope
// when there is one.
void CollectSelectables(const UiLayout& layout, std::vector<Selectable*>& out) {
    out.clear();
    const FocusScope* scope = FocusScope::Top();
    for (const UiNode& n : layout.nodes())
        if (auto* s = n.object->GetComponent<Selectable>();
            Usable(s) && (!scope || Under(n.object, &scope->gameObject())) && !Covered(layout, s))
            out.push_back(s);
}

Vec2 Centre(const UiLayout& layout, const Selectable* s) {
    if (const UiNode* n = layout.NodeOf(&s->gameObject()))
        return {n->rect.x + n->rect.w * 0.5f, n->rect.y + n->rect.h * 0.5f};
    return {};
}

// The nearest widget whose centre lies in the direction (dx, dy; y down) from the focused one;
// along the direction counts less than across it.
Selectable* Neighbour(const UiLayout& layout, const std::vector<Selectable*>& all,
                      Selectable* from, int dx, int dy) {
    const Vec2 c = Centre(layout, from);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : all) {
        if (s == from) continue;
        const Vec2 d = Centre(layout, s) - c;
        const float along = d.x * static_cast<float>(dx) + d.y * static_cast<float>(dy);
        if (along <= 0.5f) continue;
        const float across = std::fabs(d.x * static_cast<float>(dy) - d.y * static_cast<float>(dx));
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    return best;
}

void RouteKeys(const UiLayout& layout) {
    Selectable* focus = FocusedSelectable();
    if (focus && focus->EditingText()) return;  // the field reads the keys itself
    static std::vector<Selectable*> all;
    if (Input::GetKeyDown(Key::Escape) && FocusScope::RouteEscape()) return;
    // A key that presses a finger (a lane key in play) is that finger, not a way to move.
    auto moves = [](Key k) { return Input::GetKeyDown(k) && !KeyFingers::StandsForFinger(k); };
    const bool tab = moves(Key::Tab);
    int dx = 0, dy = 0;
    if (moves(Key::LeftArrow)) dx = -1;
    if (moves(Key::RightArrow)) dx = 1;
    if (moves(Key::UpArrow)) dy = -1;
    if (moves(Key::DownArrow)) dy = 1;
    if (tab || dx || dy) {
        CollectSelectables(layout, all);
        if (all.empty()) return;
        // A focus under a panel that has opened over it starts again on the panel.
        if (focus && std::find(all.begin(), all.end(), focus) == all.end()) focus = nullptr;
        if (!focus) {
            SetFocus(all.front());
        } else if (tab) {
            size_t i = 0;
            while (i < all.size() && all[i] != focus) ++i;
            const bool back = Input::GetKey(Key::LeftShift);
            const size_t n = all.size();
            SetFocus(all[i >= n ? 0 : (back ? (i + n - 1) % n : (i + 1) % n)]);
        } else if (!focus->OnMoveKey(dx, dy)) {
            Selectable* next = Neighbour(layout, all, focus, dx, dy);
            Component* steer = NearestUp<IMoveHandler>(&focus->gameObject());
            if (!steer && next) steer = NearestUp<IMoveHandler>(&next->gameObject());
            if (steer)
                if (Selectable* s = dynamic_cast<IMoveHandler*>(steer)->SteerFocus(*focus, next, dx, dy)) next = s;
            if (next) SetFocus(next);
        }
        all.clear();
    }
    focus = FocusedSelectable();
    if (focus && (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space)) &&
        !focus->InputHeld() && !Covered(layout, focus))
        focus->OnSubmit();
}

}  // namespace

Selectable* FocusedSelectable() {
    Selectable* s = S().focus.Get();
    return Usable(s) ? s : nullptr;
}

const GameObject* FocusedUiObject() {
    Selectable* s = FocusedSelectable();
    return s ? &s->gameObject() : nullptr;
}

void SetFocus(Selectable* s) {
    Selectable* old = S().focus.Get();
    if (old == s) return;
    S().focus = s ? s->Self<Selectable>() : Ref<Selectable>();
    if (old) old->OnFocusChanged(false);
    if (s) s->OnFocusChanged(true);
}

namespace detail {

void RouteUiInput() {
    UiLayout& layout = UiLayout::Shared();
    layout.Build();
    for (int i = 0; i < Input::allTouchCount(); ++i) {
        const Touch t = Input::GetAnyTouch(i);
        // A key that stands for a finger plays; it never presses a widget under its point.
        if (KeyFingers::IsKeyFinger(t.fingerId)) continue;
        Pointer* p = FindPointer(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                if (!p) Begin(t, layout);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (p && t.phase == TouchPhase::Moved) Move(*p, t);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                if (p) End(*p, t, layout);
                break;
        }
    }
    const Vec2 wheel = Input::mouseScrollDelta();
    if (wheel.x != 0.0f || wheel.y != 0.0f) {
        const int hit = layout.HitTest(Input::mousePosition());
        if (hit >= 0)
            if (auto* h = dynamic_cast<IScrollHandler*>(
                    NearestUp<IScrollHandler>(layout.nodes()[static_cast<size_t>(hit)].object)))
                h->OnScroll({Input::kMouseFingerId, Input::mousePosition(), {}, {}, wheel});
    }
    RouteKeys(layout);
}

void ResetUiInput() { S() = State{}; }

}  // namespace detail
}  // namespace eng
