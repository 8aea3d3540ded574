/*
 * Teaches the template system to build the stage components from JSON. RegisterStageComponents
 * ties a template name to a builder, which gets the game object, its JSON fields and the
 * TemplateContext, adds its component and fills it in. A builder returns false as soon as a field
 * can't be read, and its own checks report through ctx.Fail. Both note kinds go through Note,
 * which creates the child objects that BoxBase then points to, with Lanes reading the pictures and
 * Body laying out the long part.
 */
#include "play/stage_components.h"

#include "core/game_constants.h"
#include "engine/render/sprite_renderer.h"
#include "engine/template/template.h"
#include "play/animation_tool.h"
#include "play/box_base.h"
#include "play/character.h"
#include "play/dialog.h"
#include "play/map_data.h"
#include "play/note_theme_data.h"
#include "play/stage_motion.h"
#include "play/test_character_controller.h"
#include "play/touch_effect.h"

namespace {

using nlohmann::json;
using eng::TemplateContext;

// Draw order of a note: bodies under heads.
constexpr int kBodyOrder = 5, kHeadOrder = 10;
// In a note's local units, shared by the body and its cap so that their edges line up; the cap is
// half as tall, 0.275.
constexpr float kBodyWidth = 0.55f;

// A list of four sprites, one a lane.
bool Lanes(const json& f, const char* key, TemplateContext& ctx, SpriteList* out) {
    // The list is optional: a missing key counts as success and leaves out as it was, so a
    // caller's fresh list stays empty. After a successful read it has exactly four entries, so
    // code that indexes by lane must allow for both cases.
    if (!f.contains(key)) return true;
    const json& v = f[key];
    if (!v.is_array() || v.size() != 4) return ctx.Fail(std::string("\"") + key + "\" must list four pictures, one a lane");
    out->assign(4, nullptr);
    for (size_t i = 0; i < 4; ++i) {
        // SpriteRef reads a named field of an object, so each bare list element is wrapped in a
        // one-field object first.
        const json one = {{"s", v[i]}};
        if (!ctx.SpriteRef(one, "s", &(*out)[i])) return false;
    }
    return true;
}

eng::SpriteRenderer* Renderer(const char* name, eng::GameObject* parent, int order) {
    auto* sr = eng::CreateObject(name, parent)->AddComponent<eng::SpriteRenderer>();
    sr->sortingOrder = order;
    return sr;
}

// Lays out a body of height 1 whose object's y scale is the note's length. The cap must be a child
// of the body's object: its local y of 1 then follows the stretched top. With a y scale of 3 the
// body reaches 3 units up and the cap sits at 3.
void Body(eng::SpriteRenderer* body, eng::SpriteRenderer* cap) {
    body->size = {kBodyWidth, 1};  // stretched by its object to the note's length
    body->pivot = {0.5f, 0};       // reaching up from the head
    body->sortingOrder = kBodyOrder;
    // At the body's top, mirrored by its scale: it rounds the body off above the top.
    cap->transform().SetLocalPosition({0, 1, 0});
    cap->size = {kBodyWidth, kBodyWidth * 0.5f};
    // The pivot is the cap's top edge, so unmirrored it would hang down over the body; a negative
    // y scale turns it upward from the same point.
    cap->pivot = {0.5f, 1};
    cap->sortingOrder = kBodyOrder;
}

// A note object: its BoxBase, head and, for a long note, the body and the held body.
bool Note(eng::GameObject& g, const json& f, TemplateContext& ctx, bool isLong) {
    // BoxBase is added before the fields are read, so a failed read leaves it on the object; the
    // false result is what tells the caller that the note is incomplete.
    BoxBase* box = g.AddComponent<BoxBase>();
    SpriteList heads, bodies, ends;
    // All three lists are checked for a short note too, although it uses the heads alone: a
    // malformed "bodies" list makes a short note fail as well.
    if (!Lanes(f, "heads", ctx, &heads) || !Lanes(f, "bodies", ctx, &bodies) ||
        !Lanes(f, "ends", ctx, &ends))
        return false;
    // The player's and the opponent's notes start with the same pictures; the lists are separate
    // members, so one side can be changed without the other.
    box->iconSpriteList = box->iconSpriteListOpponent = heads;
    eng::SpriteRenderer* icon = Renderer("icon", &g, kHeadOrder);
    // A short note carries the note size as its object's scale; a long note's object is not
    // scaled, so its head takes the size itself.
    const float size = isLong ? GameConstants::DBSIZE : 1.0f;
    icon->size = {size, size};
    box->icon = icon->Self<eng::SpriteRenderer>();
    if (!isLong) return true;
    box->lineSpriteList = box->lineSpriteListOpponent = bodies;
    box->lineEndSpriteList = box->lineEndSpriteListOpponent = ends;
    // The body gets its own object under the note, with the cap below it. Scaling lineObj
    // therefore stretches the body without touching the head, which is its sibling.
    eng::GameObject* body = eng::CreateObject("lineObj", &g);
    box->lineObj = body->Self();
    auto* line = body->AddComponent<eng::SpriteRenderer>();
    auto* end = Renderer("lineEnd", body, kBodyOrder);
    Body(line, end);
    box->line = line->Self<eng::SpriteRenderer>();
    box->lineEnd = end->Self<eng::SpriteRenderer>();
    // A second body with the same layout as the first. The two must keep matching sizes and pivots
    // to cover each other exactly, which is why both go through Body.
    eng::GameObject* held = eng::CreateObject("cloneLineObj", &g);
    box->cloneLineObj = held->Self();
    auto* heldLine = held->AddComponent<eng::SpriteRenderer>();
    auto* heldEnd = Renderer("lineCloneEnd", held, kBodyOrder);
    Body(heldLine, heldEnd);
    box->lineClone = heldLine->Self<eng::SpriteRenderer>();
    box->lineCloneEnd = heldEnd->Self<eng::SpriteRenderer>();
    // Starts switched off, so a new long note draws one body and not two on top of each other.
    held->SetActive(false);
    return true;
}

}  // namespace

void RegisterStageComponents() {
    RegisterAnimationTool();
    RegisterStageMotionComponents();
    RegisterTestCharacterController();
    RegisterCutSceneComponents();
    // The object callbacks capture the pointer c by value, so they don't depend on this builder's
    // locals if they run after it has returned.
    eng::RegisterComponent("Character", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        auto* c = g.AddComponent<Character>();
        // The chain stops at the first reader that fails, so later fields keep their defaults.
        if (!ctx.String(f, "idleClip", &c->idleClip) || !ctx.Float(f, "idleSpeedScale", &c->idleSpeedScale) ||
            !ctx.SpriteRef(f, "icon", &c->icon) || !ctx.SpriteRef(f, "iconDie", &c->iconDie) ||
            !ctx.Float(f, "offsetShowCam", &c->offsetShowCam) ||
            !ctx.Bool(f, "isBoyfriendPrefab", &c->isBoyfriendPrefab) ||
            !ctx.Float(f, "characterSelectionScale", &c->characterSelectionScale) ||
            !ctx.Colour(f, "colorChangeWhenMiss", &c->colorChangeWhenMiss) ||
            !ctx.ObjectRef(f, "footTranform", [c](eng::GameObject* o) { c->footTranform = o->Self(); }) ||
            !ctx.ObjectRef(f, "focusCameraTranform", [c](eng::GameObject* o) { c->focusCameraTranform = o->Self(); }) ||
            !ctx.ComponentRef(f, "animator", &c->animator))
            return false;
        // Optional, with zero to eight names kept in their listed order; a ninth fails the
        // template before any name is stored.
        if (f.contains("singLongClip")) {
            const json& v = f["singLongClip"];
            if (!v.is_array() || v.size() > 8) return ctx.Fail("\"singLongClip\" must list at most eight clip names");
            for (const json& n : v) {
                if (!n.is_string()) return ctx.Fail("\"singLongClip\" must list clip names");
                c->singLongClip.push_back(n.get<std::string>());
            }
        }
        // Tested after all reads, so it covers the component's default as well as a value from the
        // template; 0 is refused too.
        if (c->characterSelectionScale <= 0.0f) return ctx.Fail("\"characterSelectionScale\" must be above 0");
        return true;
    });
    eng::RegisterComponent("MapData", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        auto* m = g.AddComponent<MapData>();
        if (!ctx.ComponentRef(f, "myPlayer", &m->myPlayer) || !ctx.ComponentRef(f, "opPlayer", &m->opPlayer) ||
            !ctx.ComponentRef(f, "girlFriendPlayer", &m->girlFriendPlayer) ||
            !ctx.ObjectRefList(f, "listStartAnimation", &m->listStartAnimation) ||
            !ctx.ObjectRefList(f, "listEndAnimation", &m->listEndAnimation) ||
            !ctx.ObjectRefList(f, "listLoseAnimation", &m->listLoseAnimation) ||
            !ctx.ObjectRefList(f, "listTick", &m->listTick) || !ctx.PrefabRef(f, "tapArea", &m->tapArea) ||
            !ctx.PrefabRef(f, "shortNote", &m->shortNote) || !ctx.PrefabRef(f, "longNote", &m->longNote))
            return false;
        if (f.contains("noteDatas")) {
            const json& v = f["noteDatas"];
            if (!v.is_array() || v.size() > 3) return ctx.Fail("\"noteDatas\" must list at most three charts");
            // Sized once before the loop, because TextRef is handed the address of an element and
            // growing the vector later would move the elements.
            m->noteDatas.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                const json one = {{"t", v[i]}};
                if (!ctx.TextRef(one, "t", &m->noteDatas[i])) return false;
            }
        }
        if (f.contains("noteMapping")) {
            const json& v = f["noteMapping"];
            if (!v.is_array()) return ctx.Fail("\"noteMapping\" must list {\"id\", \"mappingId\"} items");
            // Collected in a local and moved into the component once every item has passed, so a
            // bad item never leaves half a table there. An empty list assigns an empty table; a
            // missing field leaves the member alone.
            NoteMappingData mapping;
            for (const json& item : v) {
                NoteMappingItem it;
                // An item without either number would map silently to 0.
                if (!item.is_object() || !item.contains("id") || !item.contains("mappingId"))
                    return ctx.Fail("\"noteMapping\" must list {\"id\", \"mappingId\"} items");
                if (!ctx.Int(item, "id", &it.id) || !ctx.Int(item, "mappingId", &it.mappingId)) return false;
                // Items keep their listed order, and repeated ids are all kept.
                mapping.list.push_back(it);
            }
            m->noteMappingData = std::move(mapping);
        }
        return true;
    });
    eng::RegisterComponent("NoteThemeData", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        auto* t = g.AddComponent<NoteThemeData>();
        return ctx.ObjectRef(f, "tapArea", [t](eng::GameObject* o) { t->tapArea = o->Self(); }) &&
               ctx.PrefabRef(f, "shortNote", &t->shortNote) && ctx.PrefabRef(f, "longNote", &t->longNote);
    });
    // The look of a theme, for what reads it from the theme object (the note templates carry
    // their own copy).
    eng::RegisterComponent("NoteLook", [](eng::GameObject&, const json& f, TemplateContext& ctx) {
        // No component is added. The lists go into locals that end with the builder, so its one
        // result is whether each list present has four pictures that can be read.
        SpriteList a, b, c, d;
        return Lanes(f, "heads", ctx, &a) && Lanes(f, "bodies", ctx, &b) && Lanes(f, "ends", ctx, &c) &&
               Lanes(f, "receptors", ctx, &d);
    });
    eng::RegisterComponent("ShortNote", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        return Note(g, f, ctx, false);
    });
    eng::RegisterComponent("LongNote", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        return Note(g, f, ctx, true);
    });
    // The template sets just the loop flag; LaneTouchEffect::Play copies it to the animation at
    // each start, so a later change takes effect on the next Play.
    eng::RegisterComponent("LaneTouchEffect", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        auto* e = g.AddComponent<LaneTouchEffect>();
        return ctx.Bool(f, "isLoop", &e->isLoop);
    });
}
