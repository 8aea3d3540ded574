/*
 * Keeps the open focus scopes in a list, newest last, and moves the keyboard focus in and out as
 * scopes are enabled and disabled. Top searches the list from its end; RouteEscape hands Escape to
 * the scope found there and notes the frame for TookEscapeThisFrame.
 */
#include "engine/ui/focus_scope.h"

#include <algorithm>

#include "engine/template/template.h"
#include "engine/time/time.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_components.h"

namespace eng {

namespace {

long long g_escapeFrame = -1;

std::vector<Ref<FocusScope>>& Open() {
    static std::vector<Ref<FocusScope>> open;
    return open;
}

bool Under(const GameObject* g, const GameObject& root) {
    for (; g; g = g->parent())
        if (g == &root) return true;
    return false;
}

}  // namespace

void FocusScope::OnEnable() {
    std::erase_if(Open(), [](const Ref<FocusScope>& s) { return !s; });
    // A scope that is disabled and enabled again goes to the back, so it counts as the newest.
    Open().push_back(Self<FocusScope>());
    previousFocus_ = Ref<Selectable>();
    // With nothing focused, firstSelected is left alone; with a focus, a null firstSelected clears
    // it.
    if (Selectable* focused = FocusedSelectable()) {
        previousFocus_ = focused->Self<Selectable>();
        SetFocus(firstSelected.Get());
    }
}

void FocusScope::OnDisable() {
    std::erase_if(Open(), [this](const Ref<FocusScope>& s) { return !s || s.Get() == this; });
    Selectable* focused = FocusedSelectable();
    const bool inside = focused && Under(&focused->gameObject(), gameObject());
    // A widget hidden along with the scope no longer counts as focused, so no focus is treated
    // like one inside. A focus that has moved to a widget elsewhere stays there.
    if ((inside || !focused) && previousFocus_) SetFocus(previousFocus_.Get());
    previousFocus_ = Ref<Selectable>();
}

FocusScope* FocusScope::Top() {
    auto& open = Open();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (FocusScope* s = it->Get(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

bool FocusScope::TookEscapeThisFrame() { return g_escapeFrame == Time::frameCount(); }

bool FocusScope::RouteEscape() {
    FocusScope* scope = Top();
    if (!scope) return false;
    // Noted before the signal, as a handler may close the scope.
    g_escapeFrame = Time::frameCount();
    scope->onBack.Emit();
    return true;
}

void RegisterFocusScopeReader() {
    RegisterComponent("FocusScope", [](GameObject& g, const nlohmann::json& f, TemplateContext& ctx) {
        auto* scope = g.AddComponent<FocusScope>();
        return ui_reader::KnownFields(f, {"firstSelected"}, ctx) &&
               ctx.ComponentRef(f, "firstSelected", &scope->firstSelected);
    });
}

}  // namespace eng
