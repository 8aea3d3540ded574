/*
 * Registers the readers that turn a template's JSON fields into stage, singer and note components.
 * A reader typically refuses unknown field names, adds its component to the object, then fills it
 * through the TemplateContext, which also resolves references to objects, prefabs and texts.
 * Returning false, often by way of ctx.Fail and its message, reports that the template could not
 * be read. The readers share no state, so one reader can serve any number of objects.
 */
#include "play/stage/stage_components.h"

#include "core/game_constants.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/render_readers.h"
#include "engine/template/template.h"
#include "engine/ui/ui_components.h"
#include "play/stage/animation_tool.h"
#include "play/notes/box_base.h"
#include "play/stage/character.h"
#include "play/cutscenes/cut_scene_components.h"
#include "play/stage/map_data.h"
#include "play/notes/note_look.h"
#include "play/notes/note_theme_data.h"
#include "play/stage/stage_motion.h"
#include "play/stage/test_character_controller.h"
#include "play/notes/touch_effect.h"

namespace {

using nlohmann::json;
using eng::TemplateContext;
using eng::ui_reader::KnownFields;

}  // namespace

void RegisterStageComponents() {
    RegisterAnimationTool();
    RegisterStageMotionComponents();
    RegisterTestCharacterController();
    RegisterCutSceneComponents();
    eng::RegisterComponent("Character", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        // Checked before the component is added, so a misspelt field fails with the object still
        // untouched. A new field has to be named twice, here and in the read below, and the names
        // must match the templates letter for letter, including the spelling of "footTranform".
        if (!KnownFields(f, {"idleClip", "idleSpeedScale", "icon", "iconDie", "offsetShowCam",
                             "isBoyfriendPrefab", "characterSelectionScale", "colorChangeWhenMiss",
                             "footTranform", "focusCameraTranform", "animator", "singLongClip"},
                         ctx))
            return false;
        auto* c = g.AddComponent<Character>();
        // The chain stops at the first field that fails, leaving the later ones at their defaults.
        // The reference callbacks capture the component pointer by value, so they do not depend on
        // this reader's locals, and they store a Ref rather than a raw pointer to the object.
        if (!ctx.String(f, "idleClip", &c->idleClip) || !ctx.Float(f, "idleSpeedScale", &c->idleSpeedScale) ||
            !SpriteField(ctx, f, "icon", &c->icon) || !SpriteField(ctx, f, "iconDie", &c->iconDie) ||
            !ctx.Float(f, "offsetShowCam", &c->offsetShowCam) ||
            !ctx.Bool(f, "isBoyfriendPrefab", &c->isBoyfriendPrefab) ||
            !ctx.Float(f, "characterSelectionScale", &c->characterSelectionScale) ||
            !ctx.Colour(f, "colorChangeWhenMiss", &c->colorChangeWhenMiss) ||
            !ctx.ObjectRef(f, "footTranform", [c](eng::GameObject* o) { c->footTranform = o->Self(); }) ||
            !ctx.ObjectRef(f, "focusCameraTranform", [c](eng::GameObject* o) { c->focusCameraTranform = o->Self(); }) ||
            !ctx.ComponentRef(f, "animator", &c->animator))
            return false;
        // The field is optional: without it the clip list stays as the component made it. Names
        // are appended in template order, and a list of nine or an entry that is not a string
        // fails the whole reader.
        if (f.contains("singLongClip")) {
            const json& v = f["singLongClip"];
            if (!v.is_array() || v.size() > 8) return ctx.Fail("\"singLongClip\" must list at most eight clip names");
            for (const json& n : v) {
                if (!n.is_string()) return ctx.Fail("\"singLongClip\" must list clip names");
                c->singLongClip.push_back(n.get<std::string>());
            }
        }
        // Tested after the reads and outside any check for the field's presence, so it holds for
        // whatever value the component ends up with. Zero is refused as well as negative numbers.
        if (c->characterSelectionScale <= 0.0f) return ctx.Fail("\"characterSelectionScale\" must be above 0");
        return true;
    });
    eng::RegisterComponent("MapData", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        if (!KnownFields(f, {"myPlayer", "opPlayer", "girlFriendPlayer", "listStartAnimation",
                             "listEndAnimation", "listLoseAnimation", "listTick", "tapArea",
                             "shortNote", "longNote", "backgroundMusicStart", "backgroundMusicEnd",
                             "musicInst", "musicVoice", "noteDatas", "noteMapping"},
                         ctx))
            return false;
        auto* m = g.AddComponent<MapData>();
        // The tap area and the two notes are read as prefabs here, while the singers, the
        // animations and the ticks are references to components and objects.
        if (!ctx.ComponentRef(f, "myPlayer", &m->myPlayer) || !ctx.ComponentRef(f, "opPlayer", &m->opPlayer) ||
            !ctx.ComponentRef(f, "girlFriendPlayer", &m->girlFriendPlayer) ||
            !ctx.ObjectRefList(f, "listStartAnimation", &m->listStartAnimation) ||
            !ctx.ObjectRefList(f, "listEndAnimation", &m->listEndAnimation) ||
            !ctx.ObjectRefList(f, "listLoseAnimation", &m->listLoseAnimation) ||
            !ctx.ObjectRefList(f, "listTick", &m->listTick) || !ctx.PrefabRef(f, "tapArea", &m->tapArea) ||
            !ctx.PrefabRef(f, "shortNote", &m->shortNote) || !ctx.PrefabRef(f, "longNote", &m->longNote) ||
            !ReadSoundField(f, "backgroundMusicStart", ctx, &m->backgroundMusicStart) ||
            !ReadSoundField(f, "backgroundMusicEnd", ctx, &m->backgroundMusicEnd) ||
            !ReadSoundField(f, "musicInst", ctx, &m->musicInst) ||
            !ReadSoundField(f, "musicVoice", ctx, &m->musicVoice))
            return false;
        if (f.contains("noteDatas")) {
            const json& v = f["noteDatas"];
            if (!v.is_array() || v.size() > 3) return ctx.Fail("\"noteDatas\" must list at most three charts");
            // Sized once before the loop, so the element addresses handed to TextRef are not moved
            // by a growing vector. Chart i of the template lands in slot i; two charts give two
            // slots, not three.
            m->noteDatas.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                // TextRef reads a named field of an object, and the charts are bare array
                // elements, so each is wrapped in an object with the single key "t".
                const json one = {{"t", v[i]}};
                if (!ctx.TextRef(one, "t", &m->noteDatas[i])) return false;
            }
        }
        if (f.contains("noteMapping")) {
            const json& v = f["noteMapping"];
            if (!v.is_array()) return ctx.Fail("\"noteMapping\" must list {\"id\", \"mappingId\"} items");
            // Collected in a local and moved into the component after the last item has passed, so
            // a bad item leaves the component's mapping as it was. Items keep their template
            // order, repeated ids are not merged, and an empty list still assigns an empty
            // mapping.
            NoteMappingData mapping;
            for (const json& item : v) {
                NoteMappingItem it;
                // An item without either number would map silently to 0.
                if (!item.is_object() || !item.contains("id") || !item.contains("mappingId"))
                    return ctx.Fail("\"noteMapping\" must list {\"id\", \"mappingId\"} items");
                if (!KnownFields(item, {"id", "mappingId"}, ctx)) return false;
                if (!ctx.Int(item, "id", &it.id) || !ctx.Int(item, "mappingId", &it.mappingId)) return false;
                mapping.list.push_back(it);
            }
            m->noteMappingData = std::move(mapping);
        }
        return true;
    });
    eng::RegisterComponent("NoteThemeData", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        if (!KnownFields(f, {"tapArea", "shortNote", "longNote"}, ctx)) return false;
        auto* t = g.AddComponent<NoteThemeData>();
        // Unlike MapData's field of the same name, this tap area is an object reference, kept as a
        // Ref; the two notes are prefabs in both.
        return ctx.ObjectRef(f, "tapArea", [t](eng::GameObject* o) { t->tapArea = o->Self(); }) &&
               ctx.PrefabRef(f, "shortNote", &t->shortNote) && ctx.PrefabRef(f, "longNote", &t->longNote);
    });
    // The look of a theme, on its object and its tap area, for the view that dresses them.
    eng::RegisterComponent("NoteLook", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        // The component is created while the arguments are evaluated, so Read fills the look in
        // place, without a copy.
        return NoteLook::Read(f, ctx, &g.AddComponent<NoteLookData>()->look);
    });
    // A note object in a theme's look (the note templates carry their own copy of it).
    for (const bool isLong : {false, true})
        eng::RegisterComponent(isLong ? "LongNote" : "ShortNote",
                               [isLong](eng::GameObject& g, const json& f, TemplateContext& ctx) {
                                   // The look is a local used to build the note, and this reader
                                   // adds no NoteLookData. BuildNote runs after a successful Read,
                                   // so a note is not built from a half-read look. isLong is
                                   // captured by value because the loop variable is gone when a
                                   // template is read.
                                   NoteLook look;
                                   if (!NoteLook::Read(f, ctx, &look)) return false;
                                   look.BuildNote(g, isLong);
                                   return true;
                               });
    eng::RegisterComponent("LaneTouchEffect", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        if (!KnownFields(f, {"isLoop"}, ctx)) return false;
        auto* e = g.AddComponent<LaneTouchEffect>();
        return ctx.Bool(f, "isLoop", &e->isLoop);
    });
}
