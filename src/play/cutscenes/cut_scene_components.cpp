/*
 * Registers the "VideoPlayer" template reader and resolves sound names to clips. Both stop at the
 * first field that fails and return false.
 */
#include "play/cutscenes/cut_scene_components.h"

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/sound_clips.h"
#include "engine/render/render_readers.h"
#include "engine/template/template.h"
#include "engine/video/video_player.h"

namespace {

using json = nlohmann::json;
using eng::TemplateContext;

}  // namespace

bool ReadSoundField(const json& f, const char* key, TemplateContext& ctx, eng::AudioClipPtr* out) {
    std::string name;
    if (!ctx.String(f, key, &name)) return false;
    // Succeeds without a lookup, so a template may omit the sound and *out keeps its value.
    if (name.empty()) return true;
    *out = LoadSoundClip(kBuiltinSoundFolder, name);
    return *out ? true : ctx.Fail("no sound \"" + name + "\"");
}

void RegisterCutSceneComponents() {
    // {"clip": picture (the still), "length": seconds}
    eng::RegisterComponent("VideoPlayer", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        // The component is added before any field is read, so it stays on the object even when the
        // reader returns false.
        auto* v = g.AddComponent<eng::VideoPlayer>();
        auto clip = std::make_shared<eng::VideoClip>();
        if (!SpriteField(ctx, f, "clip", &clip->frame) || !ctx.Float(f, "length", &clip->length))
            return false;
        if (clip->length < 0.0f || clip->length > 600.0f) return ctx.Fail("\"length\" must be 0 to 600 s");
        // The clip is attached only after its picture and length have passed; a length of 600.5,
        // say, returns above this line.
        v->clip = std::move(clip);
        return true;
    });
}
