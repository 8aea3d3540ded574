/*
 * Assembles widgets as small object trees and returns the component that drives them. A Make
 * function creates its root with Element, adds images and child boxes in the looks of
 * DefaultStyle, then adds the behaviour component and hands it the children it works on through
 * Self handles. The style is one static object shared by all callers and is filled again when the
 * content root changes. Children are created back to front, because canvases draw later siblings
 * on top.
 */
#include "engine/ui/build.h"

#include <filesystem>
#include <utility>

#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_art.h"
#include "engine/ui/widgets.h"

namespace eng::ui {

namespace {
constexpr Color kWhite{1, 1, 1, 1};
// Untinted over a picture: its colours are its own.
Color Over(const std::shared_ptr<const Sprite>& sprite, Color plain) { return sprite ? kWhite : plain; }
}  // namespace

// All or nothing: the pictures go into a copy, so a load that fails halfway leaves the caller's
// style as it was.
bool LoadArtStyle(Style* style, std::string* error) {
    Style s = *style;
    // The table points at members of s, so s must stay where it is until the loop has filled the
    // slots.
    const std::pair<std::shared_ptr<const Sprite>*, const char*> pictures[] = {
        {&s.panelSprite, "panel"},        {&s.buttonSprite, "button"},
        {&s.buttonPressed, "button-pressed"}, {&s.buttonFocus, "button-focus"},
        {&s.buttonDisabled, "button-disabled"}, {&s.fieldSprite, "field"},
        {&s.fieldFocus, "field-focus"},   {&s.trackSprite, "bar-track"},
        {&s.fillSprite, "bar-fill"},      {&s.knobSprite, "knob"},
        {&s.checkSprite, "check"}};
    for (const auto& [slot, id] : pictures)
        if (!(*slot = UiPicture(std::string("Art/ui/") + id, error))) return false;
    // Set only once the pictures are in; the other colours and the font size stay as the caller
    // passed them.
    s.borderScale = kUiArtScale;
    s.fieldText = {0.11f, 0.06f, 0.19f, 1};
    *style = std::move(s);
    return true;
}

// Hands out a reference to the static itself, so a change made through it shows in widgets built
// later and is lost when the content root changes.
Style& DefaultStyle() {
    static Style style;
    static std::filesystem::path loadedFor;
    static bool tried = false;
    // The flag covers the first call, when an empty content root would equal the still empty
    // loadedFor. Both are set before loading, so a failed load is not tried again on each call.
    if (!tried || loadedFor != ContentRoot()) {
        tried = true;
        loadedFor = ContentRoot();
        // Back to plain shapes first; otherwise a failed load would keep the pictures of the
        // previous root.
        style = Style{};
        LoadArtStyle(&style);
    }
    return style;
}

// Without a button picture the widget keeps the state colours it has. With one, the state colours
// turn white, which changes nothing when multiplied into a picture.
void UseButtonLooks(Selectable* w) {
    const Style& st = DefaultStyle();
    if (!st.buttonSprite) return;
    w->pressedSprite = st.buttonPressed;
    w->focusedSprite = st.buttonFocus;
    w->disabledSprite = st.buttonDisabled;
    w->pressedColor = w->focusedColor = w->disabledColor = kWhite;
}

// Reuses a RectTransform already there, so it also serves to move an existing element. Depth is
// reset to 0.
RectTransform* SetBox(GameObject* obj, const Box& b) {
    RectTransform* rt = obj->GetComponent<RectTransform>();
    if (!rt) rt = obj->AddComponent<RectTransform>();
    rt->anchorMin = b.anchorMin;
    rt->anchorMax = b.anchorMax;
    rt->pivot = b.pivot;
    rt->anchoredPosition = {b.position.x, b.position.y, 0};
    rt->sizeDelta = b.size;
    return rt;
}

// Guarantees a RectTransform on the new object, which is why the builders below use
// GetComponent<RectTransform>() without a null check.
GameObject* Element(GameObject* parent, std::string name, const Box& box) {
    GameObject* g = CreateObject(std::move(name), parent);
    SetBox(g, box);
    return g;
}

// A picture passed here is always nine-sliced. For an unsliced one, leave it out and set sprite on
// the result, as the checkmark and the slider handle do.
Image* AddImage(GameObject* obj, Color color, std::shared_ptr<const Sprite> sliced, float borderScale) {
    auto* img = obj->AddComponent<Image>();
    img->color = color;
    if (sliced) {
        img->sprite = std::move(sliced);
        img->type = ImageType::Sliced;
        img->borderScale = borderScale;
    }
    return img;
}

Image* AddStyled(GameObject* obj, const std::shared_ptr<const Sprite>& sliced, Color plain) {
    return AddImage(obj, Over(sliced, plain), sliced, DefaultStyle().borderScale);
}

Text* AddLabel(GameObject* parent, std::string text, int fontSize, Color color, TextAnchor alignment) {
    GameObject* g = Element(parent, "Label", Box::Fill());
    auto* t = g->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    return t;
}

Button* MakeButton(GameObject* parent, std::string name, std::string label, const Box& box) {
    const Style& st = DefaultStyle();
    GameObject* g = Element(parent, std::move(name), box);
    AddStyled(g, st.buttonSprite, st.button)->raycastTarget = true;
    auto* b = g->AddComponent<Button>();
    UseButtonLooks(b);
    // An empty label creates no child at all, which leaves room for an icon or other content.
    if (!label.empty()) {
        Text* t = AddLabel(g, std::move(label), st.fontSize, st.label);
        t->bold = true;
        t->outline = st.buttonSprite ? 2 : 0;
        t->outlineColor = {0.06f, 0.03f, 0.12f, 0.9f};
    }
    return b;
}

Toggle* MakeToggle(GameObject* parent, std::string name, std::string label, const Box& box) {
    const Style& st = DefaultStyle();
    GameObject* g = Element(parent, std::move(name), box);
    // With alpha 0 the image yields no draw command, yet it marks the whole box, label included,
    // as a pointer target.
    AddImage(g, {0, 0, 0, 0})->raycastTarget = true;
    // The square's side comes from size.y, so the box needs a real height there; Box::Fill() would
    // give 0.
    const float side = box.size.y;
    GameObject* back = Element(g, "Box", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {side, side}});
    Image* backImg = AddStyled(back, st.fieldSprite, st.field);
    // For a side of 40 the inset is 3.2 with a picture and 8 for the plain square.
    GameObject* mark = Element(back, "Checkmark", Box::Fill(side * (st.checkSprite ? 0.08f : 0.2f)));
    AddImage(mark, Over(st.checkSprite, st.accent))->sprite = st.checkSprite;
    auto* t = g->AddComponent<Toggle>();
    t->targetGraphic = backImg->Self<Image>();
    t->focusedSprite = st.fieldFocus;
    t->checkmark = mark->Self();
    mark->SetActive(false);
    // Starts 12 units right of the square and gives up the same amount of width, so the right
    // edges still meet: in a 300 by 40 box the text starts at 52 and is 248 wide.
    GameObject* text = Element(g, "Text", {{0, 0}, {1, 1}, {0, 0.5f}, {side + 12, 0}, {-side - 12, 0}});
    AddLabel(text, std::move(label), st.fontSize, st.label, TextAnchor::MiddleLeft);
    return t;
}

Slider* MakeSlider(GameObject* parent, std::string name, const Box& box) {
    const Style& st = DefaultStyle();
    GameObject* g = Element(parent, std::move(name), box);
    AddImage(g, {0, 0, 0, 0})->raycastTarget = true;
    const float h = box.size.y;
    const float trackH = st.trackSprite ? h * 0.42f : h * 0.3f;
    GameObject* track = Element(g, "Track", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, trackH}});
    Image* trackImg = AddStyled(track, st.trackSprite, st.field);
    GameObject* fill = Element(track, "Fill", Box::Fill());
    AddStyled(fill, st.fillSprite, st.accent);
    // A round handle as wide as it is tall; the slider stretches it over its height.
    const float knob = st.knobSprite ? h * 0.9f : h * 0.6f;
    // The knob's centre travels a stretch inset by half the knob, so it stays on the slider.
    GameObject* area = Element(g, "HandleArea", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-knob, 0}});
    // Stretched over the area's height, so size.y is a difference. With h = 40 a picture knob is
    // 36 wide and 40 + (36 - 40) = 36 high; the plain handle is 24 wide and keeps the full 40.
    GameObject* handle = Element(area, "Handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0},
                                                  {knob, st.knobSprite ? knob - h : 0}});
    AddImage(handle, Over(st.knobSprite, st.label))->sprite = st.knobSprite;
    auto* s = g->AddComponent<Slider>();
    s->targetGraphic = trackImg->Self<Image>();
    s->fillRect = fill->GetComponent<RectTransform>()->Self<RectTransform>();
    s->handleRect = handle->GetComponent<RectTransform>()->Self<RectTransform>();
    return s;
}

InputField* MakeInputField(GameObject* parent, std::string name, std::string placeholder, const Box& box) {
    const Style& st = DefaultStyle();
    GameObject* g = Element(parent, std::move(name), box);
    AddStyled(g, st.fieldSprite, st.field)->raycastTarget = true;
    // Text, hint and caret share this inset, masked area, so long input is cut off before it
    // reaches the field's border.
    GameObject* area = Element(g, "TextArea", Box::Fill(14));
    area->AddComponent<Mask>();
    Text* t = AddLabel(area, "", st.fontSize, st.fieldText, TextAnchor::MiddleLeft);
    // Typed tags must show as typed rather than be parsed as markup.
    t->richText = false;
    Text* hint = AddLabel(area, std::move(placeholder), st.fontSize, {0.5f, 0.48f, 0.58f, 1},
                          TextAnchor::MiddleLeft);
    GameObject* caret = Element(area, "Caret", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {3, st.fontSize * 1.2f}});
    AddImage(caret, st.fieldText);
    caret->SetActive(false);
    auto* f = g->AddComponent<InputField>();
    f->focusedSprite = st.fieldFocus;
    f->textComponent = t->Self<Text>();
    f->placeholder = hint->gameObject().Self();
    f->caretRect = caret->GetComponent<RectTransform>()->Self<RectTransform>();
    return f;
}

ScrollRect* MakeScrollView(GameObject* parent, std::string name, const Box& box) {
    GameObject* g = Element(parent, std::move(name), box);
    const Style& st = DefaultStyle();
    AddStyled(g, st.panelSprite, st.panel)->raycastTarget = true;
    g->AddComponent<Mask>();
    // Hangs from the top edge at full width with its pivot on top, so a larger height extends it
    // downwards.
    GameObject* content = Element(g, "Content", {{0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, box.size.y}});
    auto* s = g->AddComponent<ScrollRect>();
    s->content = content->GetComponent<RectTransform>()->Self<RectTransform>();
    return s;
}

}  // namespace eng::ui
