/*
 * Turns template JSON into render components. RegisterRenderReaders registers one callback per
 * component name; each adds its component to the object and fills the fields from the JSON.
 * SpriteField resolves a picture or sheet frame through the picture cache and reports problems
 * through the TemplateContext.
 */
#include "engine/render/render_readers.h"

#include <string>

#include "engine/render/camera.h"
#include "engine/render/picture_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/template/template.h"

namespace eng {

using nlohmann::json;

namespace {
// Exactly one key is allowed, so an object naming both a picture and a frame is refused.
bool IsRef(const json& v, const char* kind) {
    return v.is_object() && v.size() == 1 && v.contains(kind) && v[kind].is_string();
}
}  // namespace

bool SpriteField(TemplateContext& ctx, const json& f, const char* key,
                 std::shared_ptr<const Sprite>* out) {
    if (!f.contains(key)) return true;
    const json& v = f[key];
    if (!IsRef(v, "picture") && !IsRef(v, "frame"))
        return ctx.Fail(std::string("\"") + key +
                        "\" must be {\"picture\": path} or {\"frame\": \"sheet#name\"}, not a " +
                        v.type_name());
    std::string why;
    if (v.contains("picture")) {
        *out = LoadPicture(v["picture"].get<std::string>(), &why);
    } else {
        const std::string name = v["frame"].get<std::string>();
        // Splits at the first '#': "Art/chars/default-bf#idle0" gives the sheet path
        // "Art/chars/default-bf" and the frame "idle0". Any later '#' belongs to the frame name.
        const size_t hash = name.find('#');
        if (hash == std::string::npos) return ctx.Fail("\"" + name + "\" must be \"sheet#frame\"");
        if (auto sheet = LoadSpriteSheet(name.substr(0, hash), &why)) {
            *out = sheet->Frame(name.substr(hash + 1));
            if (!*out) why = "the sheet has no frame \"" + name.substr(hash + 1) + "\"";
        }
    }
    return *out ? true : ctx.Fail(why);
}

void RegisterRenderReaders() {
    RegisterComponent("SpriteRenderer", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* sr = g.AddComponent<SpriteRenderer>();
        float ppu = 100;
        // Noted from the JSON because the component's size field alone cannot tell a written size
        // from its default.
        bool sized = f.contains("size");
        // The readers write straight into the component, and the chain stops at the first that
        // returns false.
        if (!SpriteField(ctx, f, "sprite", &sr->sprite) || !ctx.Colour(f, "color", &sr->color) ||
            !ctx.Bool(f, "flipX", &sr->flipX) || !ctx.Bool(f, "flipY", &sr->flipY) ||
            !ctx.Int(f, "sortingOrder", &sr->sortingOrder) || !ctx.Vector2(f, "size", &sr->size) ||
            !ctx.Vector2(f, "pivot", &sr->pivot) || !ctx.Float(f, "pixelsPerUnit", &ppu))
            return false;
        if (ppu <= 0) return ctx.Fail("\"pixelsPerUnit\" must be above 0");
        // Runs after the check above, so the division has a positive divisor. A 200 x 50 picture
        // at 100 pixels per unit becomes 2 x 0.5; a sheet frame counts its own pixels, not the
        // sheet's.
        if (!sized && sr->sprite) sr->size = {sr->sprite->width / ppu, sr->sprite->height / ppu};
        return true;
    });
    RegisterComponent("Camera", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* cam = g.AddComponent<Camera>();
        return ctx.Float(f, "orthographicSize", &cam->orthographicSize);
    });
}

}  // namespace eng
