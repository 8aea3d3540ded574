/*
 * Lets templates give an object an animator: the reader registered as "Animator" adds the
 * component, and ControllerField turns a {"controller": path} object into a shared controller,
 * reporting errors through ctx.Fail.
 */
#include "engine/anim/anim_readers.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/template/template.h"

namespace eng {

using nlohmann::json;

bool ControllerField(TemplateContext& ctx, const json& f, const char* key,
                     std::shared_ptr<const AnimatorController>* out) {
    if (!f.contains(key)) return true;
    const json& v = f[key];
    // The size test also refuses an object with further keys beside "controller".
    if (!v.is_object() || v.size() != 1 || !v.contains("controller") || !v["controller"].is_string())
        return ctx.Fail(std::string("\"") + key + "\" must be {\"controller\": path}, not a " +
                        v.type_name());
    std::string why;
    *out = LoadAnimatorController(v["controller"].get<std::string>(), &why);
    return *out ? true : ctx.Fail(why);
}

void RegisterAnimReaders() {
    RegisterComponent("Animator", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* a = g.AddComponent<Animator>();
        std::shared_ptr<const AnimatorController> c;
        if (!ControllerField(ctx, f, "controller", &c) || !ctx.Float(f, "speed", &a->speed))
            return false;
        // Without the key, c stays null; passing that on would empty the animator's parameters and
        // state.
        if (c) a->SetController(std::move(c));
        return true;
    });
}

}  // namespace eng
