#include "frontend/ui_build.h"

namespace frontend_ui {

eng::Text* Label(eng::GameObject* parent, int size, eng::Color color) {
    auto* t = eng::ui::AddLabel(parent, "", size, color);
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
