#pragma once
// Small builders for the scene-flow screens drawn in code (until their templates exist).
#include "engine/object/game_object.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/rect_transform.h"
#include "engine/render/text.h"

namespace frontend_ui {

eng::RectTransform* Rect(eng::GameObject* g, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                         eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 size);
// Stretched over the whole parent box.
eng::RectTransform* Fill(eng::GameObject* g);
eng::Text* Label(eng::GameObject* g, int size, eng::TextAnchor align, eng::Color color);
// A screen-covering canvas laid out for 540 × 960, drawn above canvases of lower order.
eng::Canvas* ScreenCanvas(eng::GameObject* g, int sortingOrder);

}  // namespace frontend_ui
