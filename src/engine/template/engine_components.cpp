// The engine's component types as templates name them (the UI ones in engine/ui).
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/template/template.h"
#include "engine/ui/ui_components.h"

namespace eng {

// Run this before instantiating a template that names these types, since an unregistered name
// fails the whole tree. The readers here add their component first and then fill it, so an absent
// field keeps the component's own default.
void RegisterEngineComponents() {
    // "size" in world units; without it, the picture's pixels over "pixelsPerUnit" (100).
    RegisterComponent("SpriteRenderer", [](GameObject& g, const nlohmann::json& f, TemplateContext& ctx) {
        auto* sr = g.AddComponent<SpriteRenderer>();
        float ppu = 100;
        bool sized = f.contains("size");
        if (!ctx.SpriteRef(f, "sprite", &sr->sprite) || !ctx.Colour(f, "color", &sr->color) ||
            !ctx.Bool(f, "flipX", &sr->flipX) || !ctx.Bool(f, "flipY", &sr->flipY) ||
            !ctx.Int(f, "sortingOrder", &sr->sortingOrder) || !ctx.Vector2(f, "size", &sr->size) ||
            !ctx.Vector2(f, "pivot", &sr->pivot) || !ctx.Float(f, "pixelsPerUnit", &ppu))
            return false;
        // Refused even when "size" leaves it unused; a zero would otherwise divide the picture's
        // size below.
        if (ppu <= 0) return ctx.Fail("\"pixelsPerUnit\" must be above 0");
        // A 200 x 50 picture at 100 pixels per unit becomes 2 x 0.5 units; without a sprite the
        // component keeps its own size.
        if (!sized && sr->sprite) sr->size = {sr->sprite->width / ppu, sr->sprite->height / ppu};
        return true;
    });
    RegisterComponent("Animator", [](GameObject& g, const nlohmann::json& f, TemplateContext& ctx) {
        auto* a = g.AddComponent<Animator>();
        std::shared_ptr<const AnimatorController> c;
        if (!ctx.ControllerRef(f, "controller", &c) || !ctx.Float(f, "speed", &a->speed)) return false;
        // Without a "controller" field c stays null, and no controller is set here.
        if (c) a->SetController(std::move(c));
        return true;
    });
    RegisterComponent("Camera", [](GameObject& g, const nlohmann::json& f, TemplateContext& ctx) {
        auto* cam = g.AddComponent<Camera>();
        return ctx.Float(f, "orthographicSize", &cam->orthographicSize);
    });
    RegisterUiComponents();
}

}  // namespace eng
