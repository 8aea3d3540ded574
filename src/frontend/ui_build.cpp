#include "frontend/ui_build.h"

namespace frontend_ui {

eng::RectTransform* Rect(eng::GameObject* g, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                         eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 size) {
    auto* rt = g->GetComponent<eng::RectTransform>();
    if (!rt) rt = g->AddComponent<eng::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = {pos.x, pos.y, 0};
    rt->sizeDelta = size;
    return rt;
}

eng::RectTransform* Fill(eng::GameObject* g) {
    return Rect(g, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

eng::Text* Label(eng::GameObject* g, int size, eng::TextAnchor align, eng::Color color) {
    auto* t = g->AddComponent<eng::Text>();
    t->fontSize = size;
    t->alignment = align;
    t->color = color;
    t->bold = true;
    t->outline = 2;
    t->outlineColor = {0.02f, 0.02f, 0.06f, 0.9f};
    return t;
}

eng::Canvas* ScreenCanvas(eng::GameObject* g, int sortingOrder) {
    auto* canvas = g->AddComponent<eng::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->referenceResolution = {540, 960};
    canvas->matchWidthOrHeight = 0.5f;
    return canvas;
}

}  // namespace frontend_ui
