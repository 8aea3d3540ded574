#pragma once
// The look the scene-flow screens share (until their templates exist): a screen canvas laid
// out for 540 × 960 and a bold, outlined label.
#include "engine/object/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace frontend_ui {

// A child text filling `parent`, bold with a dark rim.
eng::Text* Label(eng::GameObject* parent, int size, eng::Color color);
// A screen-covering canvas, drawn above canvases of lower order.
eng::Canvas* ScreenCanvas(eng::GameObject* g, int sortingOrder);

}  // namespace frontend_ui
