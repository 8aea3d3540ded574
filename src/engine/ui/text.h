#pragma once
// A UI text, drawn in its object's RectTransform box with the game's font. Lines break at
// "\n" only; text that does not fit overflows the box around its alignment point. With rich
// text on, <color=#RRGGBB>…</color> colours a part of it; switch it off for text from outside
// (the backend, players' names), so that it shows exactly as written.
#include <string>

#include "engine/object/game_object.h"
#include "engine/base/math.h"

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Component {
public:
    std::string text;
    int fontSize = 24;  // canvas units (pixels at canvas scale 1)
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    // A dark rim around the glyphs, in canvas units; 0 for none. Keeps words readable over
    // a busy stage.
    int outline = 0;
    Color outlineColor{0, 0, 0, 1};
    bool richText = true;
    bool raycastTarget = false;  // as Image::raycastTarget
};

}  // namespace eng
