#include "engine/ui/build.h"

#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"

namespace eng::ui {

Style& DefaultStyle() {
    static Style s;
    return s;
}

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

GameObject* Element(GameObject* parent, std::string name, const Box& box) {
    GameObject* g = CreateObject(std::move(name), parent);
    SetBox(g, box);
    return g;
}

Image* AddImage(GameObject* obj, Color color, std::shared_ptr<const Sprite> sliced) {
    auto* img = obj->AddComponent<Image>();
    img->color = color;
    if (sliced) {
        img->sprite = std::move(sliced);
        img->type = ImageType::Sliced;
    }
    return img;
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
    AddImage(g, st.button, st.buttonSprite)->raycastTarget = true;
    auto* b = g->AddComponent<Button>();
    if (!label.empty()) AddLabel(g, std::move(label), st.fontSize, st.label)->bold = true;
    return b;
}

Toggle* MakeToggle(GameObject* parent, std::string name, std::string label, const Box& box) {
    const Style& st = DefaultStyle();
    GameObject* g = Element(parent, std::move(name), box);
    AddImage(g, {0, 0, 0, 0})->raycastTarget = true;
    const float side = box.size.y;
    GameObject* back = Element(g, "Box", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {side, side}});
    Image* backImg = AddImage(back, st.field, st.buttonSprite);
    GameObject* mark = Element(back, "Checkmark", Box::Fill(side * 0.2f));
    AddImage(mark, st.accent);
    auto* t = g->AddComponent<Toggle>();
    t->targetGraphic = backImg->Self<Image>();
    t->checkmark = mark->Self();
    mark->SetActive(false);
    GameObject* text = Element(g, "Text", {{0, 0}, {1, 1}, {0, 0.5f}, {side + 12, 0}, {-side - 12, 0}});
    AddLabel(text, std::move(label), st.fontSize, st.label, TextAnchor::MiddleLeft);
    return t;
}

Slider* MakeSlider(GameObject* parent, std::string name, const Box& box) {
    const Style& st = DefaultStyle();
    GameObject* g = Element(parent, std::move(name), box);
    AddImage(g, {0, 0, 0, 0})->raycastTarget = true;
    GameObject* track = Element(g, "Track", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, box.size.y * 0.3f}});
    Image* trackImg = AddImage(track, st.field);
    GameObject* fill = Element(track, "Fill", Box::Fill());
    AddImage(fill, st.accent);
    GameObject* handle = Element(g, "Handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {box.size.y * 0.6f, 0}});
    AddImage(handle, st.label);
    auto* s = g->AddComponent<Slider>();
    s->targetGraphic = trackImg->Self<Image>();
    s->fillRect = fill->GetComponent<RectTransform>()->Self<RectTransform>();
    s->handleRect = handle->GetComponent<RectTransform>()->Self<RectTransform>();
    return s;
}

InputField* MakeInputField(GameObject* parent, std::string name, std::string placeholder, const Box& box) {
    const Style& st = DefaultStyle();
    GameObject* g = Element(parent, std::move(name), box);
    AddImage(g, st.field, st.buttonSprite)->raycastTarget = true;
    GameObject* area = Element(g, "TextArea", Box::Fill(12));
    area->AddComponent<Mask>();
    Text* t = AddLabel(area, "", st.fontSize, st.fieldText, TextAnchor::MiddleLeft);
    t->richText = false;
    Text* hint = AddLabel(area, std::move(placeholder), st.fontSize, {0.5f, 0.5f, 0.55f, 1},
                          TextAnchor::MiddleLeft);
    GameObject* caret = Element(area, "Caret", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {3, st.fontSize * 1.2f}});
    AddImage(caret, st.fieldText);
    caret->SetActive(false);
    auto* f = g->AddComponent<InputField>();
    f->textComponent = t->Self<Text>();
    f->placeholder = hint->gameObject().Self();
    f->caretRect = caret->GetComponent<RectTransform>()->Self<RectTransform>();
    return f;
}

ScrollRect* MakeScrollView(GameObject* parent, std::string name, const Box& box) {
    GameObject* g = Element(parent, std::move(name), box);
    AddImage(g, DefaultStyle().panel)->raycastTarget = true;
    g->AddComponent<Mask>();
    GameObject* content = Element(g, "Content", {{0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, box.size.y}});
    auto* s = g->AddComponent<ScrollRect>();
    s->content = content->GetComponent<RectTransform>()->Self<RectTransform>();
    return s;
}

}  // namespace eng::ui
