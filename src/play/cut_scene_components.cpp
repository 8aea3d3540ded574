/*
 * Registers the template readers that turn JSON fields into a Dialog and a VideoPlayer. Each
 * reader chains its field reads with ||, so the first failure ends it with false. The helpers here
 * count an absent field as success and leave the output untouched, which lets the defaults set in
 * code stand.
 */
#include "play/cut_scene_components.h"

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/sound_clips.h"
#include "engine/template/template.h"
#include "engine/render/render_readers.h"
#include "engine/ui/ui_art.h"
#include "engine/video/video_player.h"
#include "play/dialog.h"

namespace {

using json = nlohmann::json;
using eng::TemplateContext;

bool SpriteList(const json& f, const char* key, TemplateContext& ctx,
                std::vector<std::shared_ptr<const eng::Sprite>>* out) {
    if (!f.contains(key)) return true;
    const json& v = f[key];
    // Tested before the resize, so an oversized list never allocates its slots; exactly 16
    // pictures still pass.
    if (!v.is_array() || v.size() > 16) return ctx.Fail(std::string("\"") + key + "\" must list at most 16 pictures");
    out->resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        // SpriteField looks a picture up by key in an object, so each bare list item is wrapped as
        // {"s": item} to go through the same reader.
        const json one = {{"s", v[i]}};
        if (!SpriteField(ctx, one, "s", &(*out)[i])) return false;
    }
    return true;
}

// {"picture": path} with the nine-slice borders the art build wrote for it.
bool Panel(const json& f, TemplateContext& ctx, std::shared_ptr<const eng::Sprite>* out) {
    if (!f.contains("panel")) return true;
    const json& v = f["panel"];
    // The type is checked first because get<std::string>() throws on anything that is not a
    // string.
    if (!v.is_object() || !v.contains("picture") || !v["picture"].is_string())
        return ctx.Fail("\"panel\" must be {\"picture\": path}");
    std::string why;
    *out = eng::ui::UiPicture(v["picture"].get<std::string>(), &why);
    // why carries the reason from UiPicture into the template error.
    return *out ? true : ctx.Fail(why);
}

}  // namespace

bool ReadSoundField(const json& f, const char* key, TemplateContext& ctx, eng::AudioClipPtr* out) {
    std::string name;
    if (!ctx.String(f, key, &name)) return false;
    // An absent or empty name counts as success and leaves *out as it was; only a name that was
    // given must find a clip.
    if (name.empty()) return true;
    *out = LoadSoundClip(kBuiltinSoundFolder, name);
    return *out ? true : ctx.Fail("no sound \"" + name + "\"");
}

void RegisterCutSceneComponents() {
    // {"panel": picture, "opPortrait"/"myPortrait": [talking pictures…, the one at rest],
    //  "opBadge"/"myBadge": pictures behind the portraits,
    //  "opPlayerSound"/"myPlayerSound": sound names, "dialogTextId", "dialogTextAsset": {"text"},
    //  "isRandomText", "isUseCustomCharacter", "listCustomPlayer": [{"ref"}]}
    eng::RegisterComponent("Dialog", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        // The whole look is read and checked before Build, which needs it complete, so a bad
        // picture or font size adds no Dialog.
        Dialog::Look look;
        if (!Panel(f, ctx, &look.panel) || !SpriteList(f, "opPortrait", ctx, &look.opFrames) ||
            !SpriteList(f, "myPortrait", ctx, &look.myFrames) || !SpriteField(ctx, f, "opBadge", &look.opBadge) ||
            !SpriteField(ctx, f, "myBadge", &look.myBadge) || !ctx.Int(f, "fontSize", &look.fontSize))
            return false;
        // Both ends are allowed. The check also covers the default in Look when the field is
        // absent, so that default must stay within 8 to 96.
        if (look.fontSize < 8 || look.fontSize > 96) return ctx.Fail("\"fontSize\" must be 8 to 96");
        // From here on the Dialog exists: a failure in the fields below returns false but does not
        // remove it.
        Dialog* d = Dialog::Build(g, look);
        std::string preset;
        if (!ctx.String(f, "dialogTextId", &d->dialogTextId) || !ctx.Bool(f, "isRandomText", &d->isRandomText) ||
            !ctx.Bool(f, "isUseCustomCharacter", &d->isUseCustomCharacter) ||
            !ctx.ObjectRefList(f, "listCustomPlayer", &d->listCustomPlayer) ||
            !ctx.TextRef(f, "dialogTextAsset", &preset) || !ReadSoundField(f, "opPlayerSound", ctx, &d->opPlayerSound) ||
            !ReadSoundField(f, "myPlayerSound", ctx, &d->myPlayerSound))
            return false;
        // The text is read into a local and moved over only when the key is present, so an absent
        // key leaves dialogTextAsset as Build made it, while a present but empty text still
        // replaces it.
        if (f.contains("dialogTextAsset")) d->dialogTextAsset = std::move(preset);
        return true;
    });
    // {"clip": picture (the still), "length": seconds}
    eng::RegisterComponent("VideoPlayer", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        auto* v = g.AddComponent<eng::VideoPlayer>();
        // Filled and checked apart from the component, and attached at the end, so a failed read
        // never leaves the player with a half-read clip.
        auto clip = std::make_shared<eng::VideoClip>();
        if (!SpriteField(ctx, f, "clip", &clip->frame) || !ctx.Float(f, "length", &clip->length))
            return false;
        // Both 0 and 600 are accepted.
        if (clip->length < 0.0f || clip->length > 600.0f) return ctx.Fail("\"length\" must be 0 to 600 s");
        v->clip = std::move(clip);
        return true;
    });
}
