/*
 * Builds UI components from the JSON of templates: RegisterUiComponents ties a component name to a
 * reader, which gets the object, the fields and a context. A reader checks the field names, reads
 * the values through the context or the shared helpers, then tests ranges and applies values that
 * had to be converted. The checks are chained with && and ||, so the first failure ends the
 * reading and later fields stay unread.
 */
#include "engine/ui/ui_components.h"
#include "engine/render/render_readers.h"

#include <string>
#include <vector>

#include "engine/template/template.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"
#include "engine/ui/image_animate.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/list_view.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_art.h"
#include "engine/ui/widgets.h"

namespace eng {

using nlohmann::json;

namespace ui_reader {

// "type" passes for any component, as it names the component itself. Readers run this check before
// reading values, so a misspelt field is reported by name instead of being silently ignored.
bool KnownFields(const json& f, std::initializer_list<const char*> known, TemplateContext& ctx) {
    for (auto& [key, v] : f.items()) {
        bool ok = key == "type";
        for (const char* k : known) ok = ok || key == k;
        if (!ok) return ctx.Fail("unknown field \"" + key + "\"");
    }
    return true;
}

// Stores the position of the matching word, so a caller's list must be in the order of the enum it
// casts to: in {"simple", "filled", "sliced"}, "sliced" stores 2. An absent field leaves *out
// alone, so the caller sets the default beforehand.
bool Word(const json& f, const char* key, std::initializer_list<const char*> words, int* out,
          TemplateContext& ctx) {
    if (!f.contains(key)) return true;
    const json& v = f[key];
    std::string list;
    int i = 0;
    for (const char* w : words) {
        if (v.is_string() && v.get<std::string>() == w) {
            *out = i;
            return true;
        }
        list += (i++ ? ", " : "") + std::string(w);
    }
    return ctx.Fail(std::string("\"") + key + "\" must be one of " + list);
}

}  // namespace ui_reader

namespace {

using ui_reader::KnownFields;
using ui_reader::Word;

// Every element of a list through a reader of one field, as if each stood alone.
template <class Read>
bool EachOf(const json& f, const char* key, const char* what, TemplateContext& ctx, Read read) {
    if (!f.contains(key)) return true;
    if (!f[key].is_array()) return ctx.Fail(std::string("\"") + key + "\" must be a list of " + what);
    // Each element is wrapped under the list's own key, so {"templates": [a, b]} reaches read as
    // {"templates": a} and then {"templates": b}. The first element that fails stops the loop;
    // those before it have already been handled.
    for (size_t i = 0; i < f[key].size(); ++i)
        if (!read(json{{key, f[key][i]}}, i)) return false;
    return true;
}

// A picture with its build-written borders, or a sheet frame, with "border" given here winning.
bool ReadSprite(const json& f, const char* key, std::shared_ptr<const Sprite>* out, bool* artBorders,
                TemplateContext& ctx) {
    *artBorders = false;
    // Only an object holding "picture" and nothing else goes this way, which also looks for a
    // borders file. Any other form, an absent key included, is left to SpriteField.
    if (f.contains(key) && f[key].is_object() && f[key].size() == 1 && f[key].contains("picture") &&
        f[key]["picture"].is_string()) {
        std::string why;
        *out = ui::UiPicture(f[key]["picture"].get<std::string>(), &why);
        if (!*out) return ctx.Fail(why);
        *artBorders = ui::HasSliceBorders(f[key]["picture"].get<std::string>());
    } else if (!SpriteField(ctx, f, key, out)) {
        return false;
    }
    if (!f.contains("border")) return true;
    if (!*out) return ctx.Fail("\"border\" needs a \"sprite\"");
    // The picture may be shared with the cache and other images, so the given borders go on a
    // copy. They replace the ones from the borders file, and artBorders turns false, which keeps
    // the Image reader from choosing the art's borderScale for them.
    auto copy = std::make_shared<Sprite>(**out);
    if (!ui::ReadBorders(f["border"], copy->width, copy->height, copy->border))
        return ctx.Fail("\"border\" must be [left, top, right, bottom] pixels inside the picture");
    *out = std::move(copy);
    *artBorders = false;
    return true;
}

// Shared by Button, Toggle, Slider and InputField. The artBorders answers land in dummy because a
// selectable has no border scale to choose from them. Interactable is applied last, once the other
// fields have been read well.
bool ReadSelectable(Selectable& s, const json& f, TemplateContext& ctx) {
    bool interactable = true, dummy = false;
    std::string looks;
    if (!ctx.Bool(f, "interactable", &interactable) || !ctx.ComponentRef(f, "targetGraphic", &s.targetGraphic) ||
        !ctx.Colour(f, "normalColor", &s.normalColor) || !ctx.Colour(f, "focusedColor", &s.focusedColor) ||
        !ctx.Colour(f, "pressedColor", &s.pressedColor) || !ctx.Colour(f, "disabledColor", &s.disabledColor) ||
        !ReadSprite(f, "focusedSprite", &s.focusedSprite, &dummy, ctx) ||
        !ReadSprite(f, "pressedSprite", &s.pressedSprite, &dummy, ctx) ||
        !ReadSprite(f, "disabledSprite", &s.disabledSprite, &dummy, ctx) || !ctx.String(f, "looks", &looks))
        return false;
    if (looks == "button")
        ui::UseButtonLooks(&s);
    else if (!looks.empty())
        return ctx.Fail("\"looks\" must be \"button\"");
    s.SetInteractable(interactable);
    return true;
}
// The names ReadSelectable reads, spliced into the KnownFields list of each widget that calls it.
// A field added there must be added here too, or templates that use it are refused as unknown.
#define SELECTABLE_FIELDS                                                                              \
    "interactable", "targetGraphic", "normalColor", "focusedColor", "pressedColor", "disabledColor", \
        "focusedSprite", "pressedSprite", "disabledSprite", "looks"

// A number sets all four sides, so 8 gives {8, 8, 8, 8}; an object sets the sides by name. Absent
// padding leaves *p unchanged.
bool ReadPadding(const json& f, Padding* p, TemplateContext& ctx) {
    if (!f.contains("padding")) return true;
    const json& v = f["padding"];
    if (v.is_number()) {
        float all = 0;
        if (!ctx.Float(f, "padding", &all)) return false;
        *p = {all, all, all, all};
        return true;
    }
    if (!v.is_object()) return ctx.Fail("\"padding\" must be a number or {\"left\", \"right\", \"top\", \"bottom\"}");
    return KnownFields(v, {"left", "right", "top", "bottom"}, ctx) && ctx.Float(v, "left", &p->left) &&
           ctx.Float(v, "right", &p->right) && ctx.Float(v, "top", &p->top) && ctx.Float(v, "bottom", &p->bottom);
}

// The order is that of TextAnchor, because the index is cast to it: "middleCenter" stands at 4, as
// TextAnchor::MiddleCenter does. A name added or moved here needs the same change in the enum.
constexpr std::initializer_list<const char*> kAnchors = {
    "upperLeft", "upperCenter", "upperRight", "middleLeft", "middleCenter",
    "middleRight", "lowerLeft", "lowerCenter", "lowerRight"};

// The alignment starts from the group's current value, so an absent "childAlignment" writes the
// same value back.
bool ReadGroup(LayoutGroup& g, const json& f, TemplateContext& ctx) {
    int align = static_cast<int>(g.childAlignment);
    if (!ReadPadding(f, &g.padding, ctx) || !ctx.Float(f, "spacing", &g.spacing) ||
        !Word(f, "childAlignment", kAnchors, &align, ctx) ||
        !ctx.Bool(f, "controlChildCrossSize", &g.controlChildCrossSize))
        return false;
    g.childAlignment = static_cast<TextAnchor>(align);
    return true;
}
// The names ReadGroup reads, for the vertical, horizontal and grid groups; the grid adds its own
// after them.
#define GROUP_FIELDS "padding", "spacing", "childAlignment", "controlChildCrossSize"

}  // namespace

// A reader that returns false does not take back the component it added or the fields it has
// already set, so the object is then incomplete. The registered lambdas capture nothing and depend
// only on their arguments, so they can be called at any later time.
void RegisterUiComponents() {
    RegisterFocusScopeReader();
    RegisterComponent("RectTransform", [](GameObject& g, const json& f, TemplateContext& ctx) {
        // An object may already have its RectTransform, so that one is filled in and a new one is
        // added only when there is none. The other readers here add a component each time.
        auto* rt = g.GetComponent<RectTransform>();
        if (!rt) rt = g.AddComponent<RectTransform>();
        return KnownFields(f, {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}, ctx) &&
               ctx.Vector2(f, "anchorMin", &rt->anchorMin) && ctx.Vector2(f, "anchorMax", &rt->anchorMax) &&
               ctx.Vector2(f, "pivot", &rt->pivot) && ctx.Vector3(f, "anchoredPosition", &rt->anchoredPosition) &&
               ctx.Vector2(f, "sizeDelta", &rt->sizeDelta);
    });
    RegisterComponent("Canvas", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* c = g.AddComponent<Canvas>();
        return KnownFields(f, {"sortingOrder", "referenceResolution", "matchWidthOrHeight"}, ctx) &&
               ctx.Int(f, "sortingOrder", &c->sortingOrder) &&
               ctx.Vector2(f, "referenceResolution", &c->referenceResolution) &&
               ctx.Float(f, "matchWidthOrHeight", &c->matchWidthOrHeight);
    });
    // "type" names the component, so the image's own kind is "imageType".
    RegisterComponent("Image", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* img = g.AddComponent<Image>();
        // Starting at 0 makes the first word of each list the default: simple, horizontal,
        // leftOrBottom. The casts below write these even when the field is absent, so for these
        // three the values Image starts with do not count.
        int type = 0, method = 0, origin = 0;
        bool artBorders = false, scaled = f.contains("borderScale");
        if (!KnownFields(f, {"sprite", "border", "color", "imageType", "fillMethod", "fillOrigin", "fillAmount",
                             "borderScale", "raycastTarget", "preferredHeight"}, ctx) ||
            !ReadSprite(f, "sprite", &img->sprite, &artBorders, ctx) || !ctx.Colour(f, "color", &img->color) ||
            !Word(f, "imageType", {"simple", "filled", "sliced"}, &type, ctx) ||
            !Word(f, "fillMethod", {"horizontal", "vertical"}, &method, ctx) ||
            !Word(f, "fillOrigin", {"leftOrBottom", "rightOrTop"}, &origin, ctx) ||
            !ctx.Float(f, "fillAmount", &img->fillAmount) || !ctx.Float(f, "borderScale", &img->borderScale) ||
            !ctx.Bool(f, "raycastTarget", &img->raycastTarget) ||
            !ctx.Float(f, "preferredHeight", &img->preferredHeight))
            return false;
        img->type = static_cast<ImageType>(type);
        img->fillMethod = static_cast<FillMethod>(method);
        img->fillOrigin = static_cast<FillOrigin>(origin);
        // A fill outside the range is pulled in rather than refused: 1.5 becomes 1.
        img->fillAmount = Clamp01(img->fillAmount);
        // Borders can come from the borders file or from "border", so this test waits until
        // ReadSprite has settled both. One side above zero is enough: {0, 0, 0, 8} passes.
        if (img->type == ImageType::Sliced) {
            const Sprite* s = img->sprite.get();
            if (!s || !(s->border[0] || s->border[1] || s->border[2] || s->border[3]))
                return ctx.Fail("a sliced image needs a picture with borders (or \"border\")");
        }
        // The art is drawn at twice the canvas size, so at 0.5 a border of 16 pixels takes 8
        // canvas units. A "borderScale" in the template wins, and borders given in the template do
        // not get this scale.
        if (artBorders && !scaled) img->borderScale = ui::kUiArtScale;
        if (img->borderScale <= 0) return ctx.Fail("\"borderScale\" must be above 0");
        return true;
    });
    RegisterComponent("Text", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* t = g.AddComponent<Text>();
        int align = static_cast<int>(t->alignment);
        // An object under "text" is read by ctx.TextRef, any other value by ctx.String.
        const bool fromFile = f.contains("text") && f["text"].is_object();
        if (!KnownFields(f, {"text", "fontSize", "color", "alignment", "bold", "outline", "outlineColor",
                             "richText", "raycastTarget"}, ctx) ||
            !(fromFile ? ctx.TextRef(f, "text", &t->text) : ctx.String(f, "text", &t->text)) ||
            !ctx.Int(f, "fontSize", &t->fontSize) || !ctx.Colour(f, "color", &t->color) ||
            !Word(f, "alignment", kAnchors, &align, ctx) || !ctx.Bool(f, "bold", &t->bold) ||
            !ctx.Int(f, "outline", &t->outline) || !ctx.Colour(f, "outlineColor", &t->outlineColor) ||
            !ctx.Bool(f, "richText", &t->richText) || !ctx.Bool(f, "raycastTarget", &t->raycastTarget))
            return false;
        t->alignment = static_cast<TextAnchor>(align);
        if (t->fontSize <= 0 || t->fontSize > 512) return ctx.Fail("\"fontSize\" must be 1..512");
        if (t->outline < 0 || t->outline > 32) return ctx.Fail("\"outline\" must be 0..32");
        return true;
    });
    RegisterComponent("Mask", [](GameObject& g, const json& f, TemplateContext& ctx) {
        g.AddComponent<Mask>();
        return KnownFields(f, {}, ctx);
    });
    RegisterComponent("Button", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* b = g.AddComponent<Button>();
        return KnownFields(f, {SELECTABLE_FIELDS}, ctx) && ReadSelectable(*b, f, ctx);
    });
    RegisterComponent("Toggle", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* t = g.AddComponent<Toggle>();
        bool on = false;
        if (!KnownFields(f, {SELECTABLE_FIELDS, "isOn", "checkmark"}, ctx) || !ReadSelectable(*t, f, ctx) ||
            !ctx.Bool(f, "isOn", &on))
            return false;
        t->SetIsOnWithoutNotify(on);
        // The callback takes t and on by value, so it refers to no local of this reader whenever
        // it runs. It shows or hides the mark to match isOn, so the two agree from the start.
        return ctx.ObjectRef(f, "checkmark", [t, on](GameObject* mark) {
            t->checkmark = mark->Self();
            mark->SetActive(on);
        });
    });
    RegisterComponent("Slider", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* s = g.AddComponent<Slider>();
        float value = 0;
        if (!KnownFields(f, {SELECTABLE_FIELDS, "value", "fillRect", "handleRect", "keyStep"}, ctx) ||
            !ReadSelectable(*s, f, ctx) || !ctx.Float(f, "value", &value) ||
            !ctx.ComponentRef(f, "fillRect", &s->fillRect) || !ctx.ComponentRef(f, "handleRect", &s->handleRect) ||
            !ctx.Float(f, "keyStep", &s->keyStep))
            return false;
        // The local starts at 0, so an absent "value" sets the slider to 0.
        s->SetValueWithoutNotify(value);
        return true;
    });
    RegisterComponent("InputField", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* in = g.AddComponent<InputField>();
        std::string text;
        int limit = 0;
        if (!KnownFields(f, {SELECTABLE_FIELDS, "text", "textComponent", "placeholder", "caretRect",
                             "characterLimit"}, ctx) ||
            !ReadSelectable(*in, f, ctx) || !ctx.String(f, "text", &text) ||
            !ctx.ComponentRef(f, "textComponent", &in->textComponent) ||
            !ctx.ObjectRef(f, "placeholder", [in](GameObject* p) { in->placeholder = p->Self(); }) ||
            !ctx.ComponentRef(f, "caretRect", &in->caretRect) || !ctx.Int(f, "characterLimit", &limit))
            return false;
        // The limit is read as a signed int so that a negative one can be refused here; cast to
        // size_t first, -1 would turn into a huge limit.
        if (limit < 0) return ctx.Fail("\"characterLimit\" must be 0 (none) or more");
        in->characterLimit = static_cast<size_t>(limit);
        in->SetTextWithoutNotify(CleanTypedText(text));
        return true;
    });
    RegisterComponent("ScrollRect", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* s = g.AddComponent<ScrollRect>();
        if (!KnownFields(f, {"content", "horizontal", "vertical", "inertia", "decelerationRate",
                             "scrollSensitivity"}, ctx) ||
            !ctx.ComponentRef(f, "content", &s->content) || !ctx.Bool(f, "horizontal", &s->horizontal) ||
            !ctx.Bool(f, "vertical", &s->vertical) || !ctx.Bool(f, "inertia", &s->inertia) ||
            !ctx.Float(f, "decelerationRate", &s->decelerationRate) ||
            !ctx.Float(f, "scrollSensitivity", &s->scrollSensitivity))
            return false;
        if (s->decelerationRate < 0 || s->decelerationRate > 1) return ctx.Fail("\"decelerationRate\" must be 0..1");
        return true;
    });
    RegisterComponent("VerticalLayoutGroup", [](GameObject& g, const json& f, TemplateContext& ctx) {
        // KnownFields stands first in the && chain, so an unknown field adds no group to the
        // object. ReadGroup takes the base class, which lets one helper serve the three kinds of
        // group.
        return KnownFields(f, {GROUP_FIELDS}, ctx) && ReadGroup(*g.AddComponent<VerticalLayoutGroup>(), f, ctx);
    });
    RegisterComponent("HorizontalLayoutGroup", [](GameObject& g, const json& f, TemplateContext& ctx) {
        return KnownFields(f, {GROUP_FIELDS}, ctx) && ReadGroup(*g.AddComponent<HorizontalLayoutGroup>(), f, ctx);
    });
    RegisterComponent("GridLayoutGroup", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* grid = g.AddComponent<GridLayoutGroup>();
        if (!KnownFields(f, {GROUP_FIELDS, "cellSize", "cellSpacing", "columns"}, ctx) || !ReadGroup(*grid, f, ctx) ||
            !ctx.Vector2(f, "cellSize", &grid->cellSize) || !ctx.Vector2(f, "cellSpacing", &grid->cellSpacing) ||
            !ctx.Int(f, "columns", &grid->columns))
            return false;
        if (grid->columns < 0) return ctx.Fail("\"columns\" must be 0 (as many as fit) or more");
        return true;
    });
    RegisterComponent("ContentSizeFitter", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* fit = g.AddComponent<ContentSizeFitter>();
        return KnownFields(f, {"fitWidth", "fitHeight"}, ctx) && ctx.Bool(f, "fitWidth", &fit->fitWidth) &&
               ctx.Bool(f, "fitHeight", &fit->fitHeight);
    });
    // The rows' data comes from the screen that owns the list; the template gives its cells.
    RegisterComponent("ListView", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* list = g.AddComponent<ListView>();
        if (!KnownFields(f, {"templates", "jumpDuration"}, ctx) || !ctx.Float(f, "jumpDuration", &list->jumpDuration))
            return false;
        // A slot is appended first and then filled, so the templates keep the order of the JSON
        // list. An absent list passes and adds none.
        return EachOf(f, "templates", "cell templates", ctx, [&](const json& one, size_t) {
            list->templates.emplace_back();
            return ctx.PrefabRef(one, "templates", &list->templates.back());
        });
    });
    RegisterComponent("ImageAnimate", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* a = g.AddComponent<ImageAnimate>();
        if (!KnownFields(f, {"spriteList", "timeChange", "isLoop", "autoPlay"}, ctx) ||
            !ctx.Float(f, "timeChange", &a->timeChange) || !ctx.Bool(f, "isLoop", &a->isLoop) ||
            !ctx.Bool(f, "autoPlay", &a->autoPlay))
            return false;
        if (a->timeChange <= 0) return ctx.Fail("\"timeChange\" must be above 0");
        // These pictures go straight to SpriteField instead of ReadSprite, and "border" is not
        // among the known fields, so a template cannot give borders to the frames.
        return EachOf(f, "spriteList", "pictures", ctx, [&](const json& one, size_t) {
            a->spriteList.emplace_back();
            return SpriteField(ctx, one, "spriteList", &a->spriteList.back());
        });
    });
}

#undef SELECTABLE_FIELDS
#undef GROUP_FIELDS

}  // namespace eng
