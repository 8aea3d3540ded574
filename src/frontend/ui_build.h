#pragma once
// The look the scene-flow screens share (until their templates exist): a screen canvas laid
// out for 540 × 960 and a bold, outlined label.
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/base/math.h"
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

// The loading screens' look under a root with a 540 × 960 canvas: the stage backdrop, the
// game's title, a bar, a turning spinner and a line of text under the bar. Its pictures are
// the built content's (plain shapes without it). `faded` lists every image and text of it
// with its own alpha, for a screen that fades as one.
struct LoadingLook {
    eng::Image* backdrop = nullptr;
    eng::Image* fill = nullptr;   // the bar's fill, grown from its left end
    eng::Text* text = nullptr;
    float fillMaxWidth = 0;       // canvas units
    struct Faded {
        eng::Ref<eng::Image> image;
        eng::Ref<eng::Text> text;
        float alpha = 1;
    };
    std::vector<Faded> faded;
    // Every part at `alpha` times its own.
    void SetAlpha(float alpha);
};
// `unit`: canvas units per unit of the 540 × 960 layout; `trackWidth`: the bar's, in canvas units.
LoadingLook BuildLoadingLook(eng::GameObject* root, float unit, float trackWidth);

}  // namespace frontend_ui
