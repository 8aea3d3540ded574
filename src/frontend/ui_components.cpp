/*
 * Teaches the template loader to build the front end's components. Each registered reader adds the
 * component to the object, refuses fields it does not know and then copies the known ones into the
 * component's members. The checks are chained with &&, so the first failure stops the reading and
 * is returned to the loader. Both entrance animations share ReadEntrance() and one list of field
 * names.
 */
#include "frontend/ui_components.h"

#include "engine/template/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/widgets.h"
#include "frontend/canvas_helper.h"
#include "frontend/toast.h"
#include "frontend/ui_motion.h"

namespace {

using eng::GameObject;
using eng::TemplateContext;
using eng::ui_reader::KnownFields;
using eng::ui_reader::Word;
using nlohmann::json;

// No fields: the component finds what it needs itself.
template <class T>
void Plain(const char* type) {
    eng::RegisterComponent(type, [](GameObject& g, const json& f, TemplateContext& ctx) {
        g.AddComponent<T>();
        return KnownFields(f, {}, ctx);
    });
}

// Reads the fields both entrance animations have in common, then puts the object at the start of
// its entrance. The fields go straight into the component, so on a failure those read before it
// are already set.
bool ReadEntrance(ShowAnimationBase& a, const json& f, TemplateContext& ctx) {
    // Word() works on an int, so the kind passes through this local and is cast back. The words
    // must stand in the order of the ShowAnimType values, because the result is used as that
    // number.
    int type = static_cast<int>(a.showAnimType);
    if (!Word(f, "showAnimType", {"ZOOM_IN", "ZOOM_OUT", "SHAKE", "MOVE_FROM_BOTTOM", "MOVE_FROM_TOP",
                                  "MOVE_FROM_LEFT", "MOVE_FROM_RIGHT"}, &type, ctx) ||
        !ctx.Float(f, "timeAnim", &a.timeAnim) || !ctx.Float(f, "maxZoom", &a.maxZoom) ||
        !ctx.Float(f, "minZoom", &a.minZoom) || !ctx.Float(f, "maxWidth", &a.maxWidth) ||
        !ctx.Float(f, "maxHeight", &a.maxHeight))
        return false;
    a.showAnimType = static_cast<ShowAnimType>(type);
    // Zero is accepted; only a negative time is refused.
    if (a.timeAnim < 0) return ctx.Fail("\"timeAnim\" must be 0 or more");
    // Its creation set the start of the default kind; this sets the start of the one read.
    a.Rewind();
    return true;
}
// A macro, because the names have to expand inside a braced list, where ShowAnimation adds
// "delayTime" after them.
#define ENTRANCE_FIELDS "showAnimType", "timeAnim", "maxZoom", "minZoom", "maxWidth", "maxHeight"

}  // namespace

void RegisterFrontendUiComponents() {
    eng::RegisterComponent("CanvasHelper", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* h = g.AddComponent<CanvasHelper>();
        // The safe area must sit directly under the canvas object and have a RectTransform; a
        // grandchild is refused, even one with a box.
        return KnownFields(f, {"safeArea"}, ctx) && ctx.ObjectRef(f, "safeArea", [h, &ctx](GameObject* area) {
                   auto* rt = area->GetComponent<eng::RectTransform>();
                   if (rt && area->parent() == &h->gameObject())
                       h->SetSafeArea(rt);
                   else
                       ctx.Fail("\"safeArea\" must be a child box of the canvas");
               });
    });
    Plain<ToastHolder>("ToastHolder");
    // ToastManager makes its toasts from a template of their own, so the reader for Toast is
    // registered along with the holder.
    RegisterToastReaders();
    Plain<ButtonController>("ButtonController");
    Plain<TabController>("TabController");
    Plain<sprite>("sprite");
    eng::RegisterComponent("CanvasScaleMatchModifier", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* m = g.AddComponent<CanvasScaleMatchModifier>();
        return KnownFields(f, {"referenceSize"}, ctx) && ctx.Vector2(f, "referenceSize", &m->referenceSize);
    });
    eng::RegisterComponent("ShowAnimation", [](GameObject& g, const json& f, TemplateContext& ctx) {
        // Checked before the component is added, because ShowAnimation looks up its RectTransform
        // in Awake() and keeps what it finds there.
        if (!g.GetComponent<eng::RectTransform>()) return ctx.Fail("needs a RectTransform before it, to move");
        auto* a = g.AddComponent<ShowAnimation>();
        // The field check names the shared fields and "delayTime" together; ReadEntrance() does no
        // such check itself, so each caller has to.
        return KnownFields(f, {ENTRANCE_FIELDS, "delayTime"}, ctx) && ReadEntrance(*a, f, ctx) &&
               ctx.Float(f, "delayTime", &a->delayTime);
    });
    eng::RegisterComponent("ShowAnimationTranform", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* a = g.AddComponent<ShowAnimationTranform>();
        // This kind moves the plain transform, so it needs no RectTransform and takes no
        // "delayTime".
        return KnownFields(f, {ENTRANCE_FIELDS}, ctx) && ReadEntrance(*a, f, ctx);
    });
    eng::RegisterComponent("ImageScaleTick", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* t = g.AddComponent<ImageScaleTick>();
        return KnownFields(f, {"scale", "time"}, ctx) && ctx.Vector2(f, "scale", &t->scale) &&
               ctx.Float(f, "time", &t->time);
    });
    eng::RegisterComponent("CustomSelectOptionUI", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* s = g.AddComponent<CustomSelectOptionUI>();
        // The buttons and options are only stored here; CustomSelectOptionUI::Start() counts the
        // options and connects the clicks.
        return KnownFields(f, {"optionObjs", "btnNext", "btnPrevious", "btnSelection", "isCircleLoop"}, ctx) &&
               ctx.ObjectRefList(f, "optionObjs", &s->optionObjs) && ctx.ComponentRef(f, "btnNext", &s->btnNext) &&
               ctx.ComponentRef(f, "btnPrevious", &s->btnPrevious) &&
               ctx.ComponentRef(f, "btnSelection", &s->btnSelection) && ctx.Bool(f, "isCircleLoop", &s->isCircleLoop);
    });
    eng::RegisterComponent("TabHeader", [](GameObject& g, const json& f, TemplateContext& ctx) {
        auto* t = g.AddComponent<TabHeader>();
        return KnownFields(f, {"active", "listObjActive", "objInActive", "text"}, ctx) &&
               ctx.Bool(f, "active", &t->active) && ctx.ObjectRefList(f, "listObjActive", &t->listObjActive) &&
               ctx.ObjectRef(f, "objInActive", [t](GameObject* o) { t->objInActive = o->Self(); }) &&
               ctx.ComponentRef(f, "text", &t->text);
    });
}

#undef ENTRANCE_FIELDS
