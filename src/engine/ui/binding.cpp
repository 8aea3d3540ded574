/*
 * Helpers for screens built from templates: load failures are reported, while calls on a part
 * whose Ref is empty quietly do nothing.
 */
#include "engine/ui/binding.h"

#include "engine/base/log.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace eng::ui {

bool OnlyFields(const nlohmann::json& f, const std::vector<const char*>& known, TemplateContext& ctx) {
    for (auto& [key, v] : f.items()) {
        // "type" passes though no part lists it. With the single part "resume", a misspelt "resme"
        // is reported here as unknown, before RegisterBinding reads any part.
        bool ok = key == "type";
        for (const char* k : known) ok = ok || key == k;
        if (!ok) return ctx.Fail("unknown field \"" + key + "\"");
    }
    return true;
}

GameObject* InstantiateScreen(std::string_view path, GameObject* parent, std::string* error) {
    InstantiateResult r = Instantiate(path, parent);
    if (!r.object) LogError("The screen \"" + std::string(path) + "\" cannot be shown: " + r.error);
    // Assigned on success too, so text left from an earlier call is replaced.
    if (error) *error = r.error;
    return r.object;
}

void Show(const Ref<GameObject>& part, bool shown) {
    if (GameObject* g = part.Get()) g->SetActive(shown);
}

void SetText(const Ref<Text>& part, std::string_view words) {
    if (Text* t = part.Get(); t && t->text != words) t->text.assign(words);
}

void OnClick(const Ref<Button>& button, Component& owner, std::function<void()> then) {
    // Without a button, `then` is discarded and the caller is not told.
    if (Button* b = button.Get()) b->onClick.Connect(owner, std::move(then));
}

}  // namespace eng::ui
