/*
 * Reads a note theme's look from template JSON and puts it onto scene objects. Read fills a
 * NoteLook field by field, and OfTheme runs it on the first NoteLook component it finds at a
 * template's root. BuildNote creates a note's child objects and hands them to Dress for pictures,
 * sizes and draw order, while DressTapArea does the same for the lane anchors. The look must be
 * read before anything is dressed: the values are copied at that moment, so a later change to the
 * look does not reach objects already dressed.
 */
#include "play/notes/note_look.h"

#include "core/game_constants.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/render_readers.h"
#include "engine/template/template.h"
#include "engine/ui/image_animate.h"
#include "play/notes/touch_effect.h"

namespace {

using nlohmann::json;

constexpr size_t kMaxBurstFrames = 16;

// A list of sprites, `count` of them (0: any number up to kMaxBurstFrames).
bool Sprites(const json& f, const char* key, size_t count, eng::TemplateContext& ctx, SpriteList* out) {
    // A missing field counts as success and leaves the list as it was, which for a fresh look is
    // empty.
    if (!f.contains(key)) return true;
    const json& v = f[key];
    const bool fits = v.is_array() && (count ? v.size() == count : v.size() <= kMaxBurstFrames);
    if (!fits)
        return ctx.Fail(std::string("\"") + key + "\" must list " +
                        (count ? "four pictures, one a lane" : "at most sixteen pictures"));
    out->assign(v.size(), nullptr);
    // Each entry is wrapped as a one-field object because SpriteField looks its picture up by key.
    // A failure stops the loop, and the entries after it stay null.
    for (size_t i = 0; i < v.size(); ++i)
        if (!SpriteField(ctx, json{{"s", v[i]}}, "s", &(*out)[i])) return false;
    return true;
}

// Entries are written straight into the caller's array, so when the third colour is bad the first
// two have already been replaced.
bool Colours(const json& f, const char* key, eng::TemplateContext& ctx,
             std::array<eng::Color, NoteLook::kLanes>* out) {
    if (!f.contains(key)) return true;
    const json& v = f[key];
    if (!v.is_array() || v.size() != out->size())
        return ctx.Fail(std::string("\"") + key + "\" must list four colours, one a lane");
    for (size_t i = 0; i < out->size(); ++i)
        if (!ctx.Colour(json{{"c", v[i]}}, "c", &(*out)[i])) return false;
    return true;
}

// A theme may leave a list out, so an empty list or a lane outside it gives null instead of
// reading past the end.
NoteLook::SpritePtr At(const SpriteList& list, int lane) {
    return lane >= 0 && lane < static_cast<int>(list.size()) ? list[static_cast<size_t>(lane)] : nullptr;
}

eng::SpriteRenderer* RendererOn(eng::GameObject& g) {
    auto* sr = g.GetComponent<eng::SpriteRenderer>();
    return sr ? sr : g.AddComponent<eng::SpriteRenderer>();
}

}  // namespace

eng::Color NoteLook::LaneColour(int lane) const {
    return lane >= 0 && lane < kLanes ? laneColours[static_cast<size_t>(lane)] : eng::Color{1, 1, 1, 1};
}

// The chain stops at the first field that fails, so no later field is read and the context keeps
// that field's error. By then the earlier fields have been written to out, so a caller that needs
// all or nothing must read into a scratch look, as OfTheme does.
bool NoteLook::Read(const json& f, eng::TemplateContext& ctx, NoteLook* out) {
    const bool ok = Sprites(f, "heads", kLanes, ctx, &out->heads) &&
                    Sprites(f, "headsOpponent", kLanes, ctx, &out->headsOpponent) &&
                    Sprites(f, "bodies", kLanes, ctx, &out->bodies) && Sprites(f, "ends", kLanes, ctx, &out->ends) &&
                    Sprites(f, "receptors", kLanes, ctx, &out->receptors) && SpriteField(ctx, f, "glow", &out->glow) && SpriteField(ctx, f, "line", &out->line) &&
                    Sprites(f, "burst", 0, ctx, &out->burst) && ctx.Float(f, "burstFrameTime", &out->burstFrameTime) &&
                    Colours(f, "laneColours", ctx, &out->laneColours) &&
                    ctx.Float(f, "receptorSize", &out->receptorSize) && ctx.Float(f, "glowSize", &out->glowSize) &&
                    ctx.Float(f, "bodyWidth", &out->bodyWidth) && ctx.Colour(f, "lineColour", &out->lineColour) &&
                    ctx.Float(f, "lineWidth", &out->lineWidth) && ctx.Float(f, "lineThickness", &out->lineThickness) &&
                    ctx.Int(f, "receptorOrder", &out->receptorOrder) && ctx.Int(f, "lineOrder", &out->lineOrder) &&
                    ctx.Int(f, "glowOrder", &out->glowOrder) && ctx.Int(f, "bodyOrder", &out->bodyOrder) &&
                    ctx.Int(f, "headOrder", &out->headOrder);
    if (!ok) return false;
    // A theme without its own opponent heads shows the player's on both sides.
    if (out->headsOpponent.empty()) out->headsOpponent = out->heads;
    // Checked after the defaults are in place, so this tests the value in force whether or not the
    // theme gave one.
    if (out->burstFrameTime <= 0) return ctx.Fail("\"burstFrameTime\" must be above 0");
    return true;
}

bool NoteLook::OfTheme(const std::string& path, NoteLook* out, std::string* error) {
    std::string why;
    auto tpl = eng::LoadTemplate(path, &why);
    if (tpl)
        for (const auto& c : tpl->root().components)
            if (c.type == "NoteLook") {
                eng::TemplateContext ctx;
                // A scratch look, so the caller's own stays untouched when Read fails halfway.
                NoteLook look;
                if (Read(c.fields, ctx, &look)) {
                    *out = std::move(look);
                    return true;
                }
                why = "the look of \"" + path + "\" cannot be read";
                break;
            }
    // An empty message with a loaded template means the loop matched no component; a failed Read
    // has set its own message above.
    if (tpl && why.empty()) why = "\"" + path + "\" has no NoteLook";
    if (error) *error = why;
    return false;
}

void NoteLook::BuildNote(eng::GameObject& note, bool isLong) const {
    BoxBase* box = note.GetComponent<BoxBase>();
    if (!box) box = note.AddComponent<BoxBase>();
    box->icon = eng::CreateObject("icon", &note)->AddComponent<eng::SpriteRenderer>()->Self<eng::SpriteRenderer>();
    if (isLong) {
        eng::GameObject* body = eng::CreateObject("lineObj", &note);
        box->lineObj = body->Self();
        box->line = body->AddComponent<eng::SpriteRenderer>()->Self<eng::SpriteRenderer>();
        // The cap hangs under the body, not the note, so it follows the body's stretch. Dress can
        // then place it at local height 1 for any length: a body scaled to 5 has its cap 5 units
        // above its foot.
        box->lineEnd = eng::CreateObject("lineEnd", body)->AddComponent<eng::SpriteRenderer>()->Self<eng::SpriteRenderer>();
        eng::GameObject* held = eng::CreateObject("cloneLineObj", &note);
        box->cloneLineObj = held->Self();
        box->lineClone = held->AddComponent<eng::SpriteRenderer>()->Self<eng::SpriteRenderer>();
        box->lineCloneEnd =
            eng::CreateObject("lineCloneEnd", held)->AddComponent<eng::SpriteRenderer>()->Self<eng::SpriteRenderer>();
        // The held copy starts hidden, so a new long note shows only its plain body.
        held->SetActive(false);
    }
    Dress(*box, isLong);
}

void NoteLook::Dress(BoxBase& box, bool isLong) const {
    box.iconSpriteList = heads;
    // Read already fills in missing opponent heads; this repeats the fallback for a look that was
    // not made through Read.
    box.iconSpriteListOpponent = headsOpponent.empty() ? heads : headsOpponent;
    if (eng::SpriteRenderer* icon = box.icon.Get()) {
        // A short note carries the note size as its object's scale; a long note's object is
        // not scaled, so its head takes the size itself.
        const float size = isLong ? GameConstants::DBSIZE : 1.0f;
        icon->size = {size, size};
        icon->sortingOrder = headOrder;
    }
    if (!isLong) return;
    // Both sides share the same bodies and end caps; only the heads can differ between player and
    // opponent.
    box.lineSpriteList = box.lineSpriteListOpponent = bodies;
    box.lineEndSpriteList = box.lineEndSpriteListOpponent = ends;
    // Either part may be null, so a note built elsewhere without a cap or a held copy can still be
    // dressed.
    auto body = [&](eng::SpriteRenderer* line, eng::SpriteRenderer* cap) {
        if (line) {
            line->size = {bodyWidth, 1};  // stretched by its object to the note's length
            line->pivot = {0.5f, 0};      // reaching up from the head
            line->sortingOrder = bodyOrder;
        }
        if (cap) {
            // At the body's top, mirrored by its scale: it rounds the body off above the top.
            cap->transform().SetLocalPosition({0, 1, 0});
            cap->size = {bodyWidth, bodyWidth * 0.5f};
            cap->pivot = {0.5f, 1};
            cap->sortingOrder = bodyOrder;
        }
    };
    body(box.line.Get(), box.lineEnd.Get());
    body(box.lineClone.Get(), box.lineCloneEnd.Get());
}

void NoteLook::DressTapArea(eng::GameObject& tap) const {
    int lane = 0;
    for (eng::GameObject* anchor : tap.children()) {
        // Lanes are numbered by child order, not by name or position, so the anchors must be the
        // tap area's first children. Whatever follows the fourth is left alone.
        if (lane >= kLanes) break;
        if (!anchor->GetComponent<eng::SpriteRenderer>()) {
            auto* receptor = anchor->AddComponent<eng::SpriteRenderer>();
            receptor->sprite = At(receptors, lane);
            receptor->size = {receptorSize, receptorSize};
            receptor->sortingOrder = receptorOrder;
        }
        LaneTouchEffect* effect = anchor->GetComponent<LaneTouchEffect>();
        if (!effect) effect = anchor->AddComponent<LaneTouchEffect>();
        // The child's name is the test, so dressing the same area twice adds no second glow. A
        // glow that is already there is left as it is, and animate is linked only for one made
        // here.
        if (!anchor->FindChild("glow")) {
            eng::GameObject* g = eng::CreateObject("glow", anchor);
            eng::SpriteRenderer* sr = RendererOn(*g);
            sr->sprite = glow;
            sr->size = {glowSize, glowSize};
            sr->sortingOrder = glowOrder;
            sr->color = LaneColour(lane);
            sr->color.a = 0;  // lit by a hit or a hold
            // A hit plays the burst on the glow; a hold loops it.
            auto* animate = g->AddComponent<eng::ImageAnimate>();
            animate->spriteList = burst;
            animate->timeChange = burstFrameTime;
            // The frames wait for LaneTouchEffect::Play, which also copies its own isLoop over the
            // one set here, so a tap and a hold can share this animation.
            animate->autoPlay = false;
            animate->isLoop = false;
            effect->animate = animate->Self<eng::ImageAnimate>();
        }
        ++lane;
    }
    // A theme without a line picture gets no judge line object at all.
    if (!tap.FindChild("judgeLine") && line) {
        auto* bar = eng::CreateObject("judgeLine", &tap)->AddComponent<eng::SpriteRenderer>();
        bar->sprite = line;
        bar->size = {lineWidth, lineThickness};
        bar->sortingOrder = lineOrder;
        bar->color = lineColour;
    }
}
