#pragma once
// What a screen's binding component needs: its reader made from a table of its template parts,
// the template instantiated with its error logged, and short ways to show parts, write texts and
// connect buttons. See docs/architecture.md, "How to add a screen".
//
//   class PausePanel : public eng::Component {
//   public:
//       eng::Ref<eng::Button> resume;
//       ...
//   };
//   eng::ui::RegisterBinding<PausePanel>("PausePanel", {{"resume", &PausePanel::resume}, ...});
//
//   {"type": "PausePanel", "resume": {"ref": "resume"}}   // in the template
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/template/template.h"

namespace eng {

class Button;
class Text;

namespace ui {

// One part of a binding component: the template field that names it and the member it fills.
// Every part is required, so a template that lacks one, or misspells it, does not load.
template <class T>
struct BindingPart {
    template <class C>
    BindingPart(const char* field, Ref<C> T::*member)
        : key(field), read([field, member](T& owner, const nlohmann::json& f, TemplateContext& ctx) {
              if (!f.contains(field)) return ctx.Fail(std::string("\"") + field + "\" is missing");
              if constexpr (std::is_same_v<C, GameObject>)
                  return ctx.ObjectRef(f, field, [o = &owner, member](GameObject* g) { o->*member = g->Self(); });
              else
                  return ctx.ComponentRef(f, field, &(owner.*member));
          }) {}
    BindingPart(const char* field, std::vector<Ref<GameObject>> T::*member)
        : key(field), read([field, member](T& owner, const nlohmann::json& f, TemplateContext& ctx) {
              if (!f.contains(field)) return ctx.Fail(std::string("\"") + field + "\" is missing");
              return ctx.ObjectRefList(f, field, &(owner.*member));
          }) {}

    // A field of its own kind (a word, a number), read by `reader`; it may be left out.
    using Reader = std::function<bool(T&, const nlohmann::json&, TemplateContext&)>;
    BindingPart(const char* field, Reader reader) : key(field), read(std::move(reader)) {}

    const char* key;
    Reader read;
};

bool OnlyFields(const nlohmann::json& f, const std::vector<const char*>& known, TemplateContext& ctx);

// Registers the template reader of the binding component T: it adds T and fills its parts.
template <class T>
void RegisterBinding(std::string type, std::initializer_list<BindingPart<T>> parts) {
    std::vector<BindingPart<T>> table(parts);
    RegisterComponent(std::move(type), [table](GameObject& g, const nlohmann::json& f, TemplateContext& ctx) {
        T* owner = g.AddComponent<T>();
        std::vector<const char*> keys;
        for (const BindingPart<T>& p : table) keys.push_back(p.key);
        if (!OnlyFields(f, keys, ctx)) return false;
        for (const BindingPart<T>& p : table)
            if (!p.read(*owner, f, ctx)) return false;
        return true;
    });
}

// The screen's template made under the parent (null: the active scene's root); null, with the
// error logged and in *error, when it does not load.
GameObject* InstantiateScreen(std::string_view path, GameObject* parent, std::string* error = nullptr);

// The screen's binding component on the template's root; null when the template did not load
// or its root lacks it.
template <class T>
T* InstantiateBinding(std::string_view path, GameObject* parent, std::string* error = nullptr) {
    GameObject* root = InstantiateScreen(path, parent, error);
    return root ? root->GetComponent<T>() : nullptr;
}

// A part shown or hidden; nothing when it is absent.
void Show(const Ref<GameObject>& part, bool shown);
// A text part's words, written only when they change.
void SetText(const Ref<Text>& part, std::string_view words);
// Calls `then` on each click for as long as `owner` lives.
void OnClick(const Ref<Button>& button, Component& owner, std::function<void()> then);

}  // namespace ui
}  // namespace eng
