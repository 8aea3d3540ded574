#pragma once
// A part of the screen that keeps the keyboard to itself while it is open: a menu screen, or a
// panel over one. Tab and the arrows move the focus only among the widgets under the newest
// open scope, and Escape raises that scope's onBack (go back one screen, close the panel).
// Opening a scope while a widget has the focus moves the focus to the scope's first widget;
// closing it gives the focus back to where it was.
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/object/signal.h"

namespace eng {

class Selectable;

class FocusScope : public Component {
public:
    Signal<> onBack;
    Ref<Selectable> firstSelected;

    void OnEnable() override;
    void OnDisable() override;

    // The newest open scope, or null.
    static FocusScope* Top();
    // Escape went to a scope in this frame: whatever reads Escape itself leaves it alone,
    // also when the scope closed on it.
    static bool TookEscapeThisFrame();
    // The event system's step: Escape to the newest open scope; true when one took it.
    static bool RouteEscape();

private:
    Ref<Selectable> previousFocus_;
};

// The template reader: {"type": "FocusScope", "firstSelected": {"ref": id}} (optional).
void RegisterFocusScopeReader();

}  // namespace eng
