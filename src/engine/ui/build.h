#pragma once
// Widgets put together in code: an element box, a panel, a label, and each widget with the
// children it needs. Screens and the gallery are made from these (templates use the same
// components).
//
//   auto* panel = eng::ui::Element(canvas, "Panel", eng::ui::Box::Centre({0, 0}, {400, 300}));
//   auto* ok = eng::ui::MakeButton(panel, "Ok", "OK", eng::ui::Box::Centre({0, -100}, {160, 60}));
#include <memory>
#include <string>

#include "engine/object/game_object.h"
#include "engine/base/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/text.h"

namespace eng {

class Image;
class RectTransform;
class Button;
class Selectable;
class Toggle;
class Slider;
class InputField;
class ScrollRect;
class ListView;

namespace ui {

// Where an element's box goes in its parent's box.
struct Box {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
    static Box Centre(Vec2 position, Vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }
    // From the parent's top-left corner, y down.
    static Box TopLeft(Vec2 offset, Vec2 size) { return {{0, 1}, {0, 1}, {0, 1}, {offset.x, -offset.y}, size}; }
    // Filling the parent less an inset on every side.
    static Box Fill(float inset = 0) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}}; }
};

// Colours are those of plain shapes; a picture, when the style has it, is drawn untinted (its
// colours are its own). Labels on pictures are white with a dark rim.
struct Style {
    Color panel{0.16f, 0.18f, 0.26f, 1};
    Color button{0.32f, 0.42f, 0.78f, 1};
    Color field{0.95f, 0.95f, 0.97f, 1};
    Color fieldText{0.1f, 0.1f, 0.12f, 1};
    Color accent{0.35f, 0.85f, 0.55f, 1};
    Color label{1, 1, 1, 1};
    int fontSize = 26;
    // The pictures (ui_art.h); null ones are drawn as plain shapes in the colours above.
    std::shared_ptr<const Sprite> panelSprite;   // nine-sliced
    std::shared_ptr<const Sprite> buttonSprite;  // nine-sliced, with the three below
    std::shared_ptr<const Sprite> buttonPressed, buttonFocus, buttonDisabled;
    std::shared_ptr<const Sprite> fieldSprite, fieldFocus;  // nine-sliced
    std::shared_ptr<const Sprite> trackSprite, fillSprite;  // nine-sliced
    std::shared_ptr<const Sprite> knobSprite, checkSprite;
    float borderScale = 1.0f;  // of the sliced pictures
};
// The style every builder below uses: with the UI art when the content holds it (looked for
// again when the content root changes), plain shapes otherwise.
Style& DefaultStyle();
// The UI art's style; false (and plain shapes) when the content lacks any of its pictures.
bool LoadArtStyle(Style* style, std::string* error = nullptr);

GameObject* Element(GameObject* parent, std::string name, const Box& box);
RectTransform* SetBox(GameObject* obj, const Box& box);
// Sliced when given a picture, else a plain fill of the colour.
Image* AddImage(GameObject* obj, Color color, std::shared_ptr<const Sprite> sliced = nullptr,
                float borderScale = 1.0f);
// The same with one of the style's pictures (at its border scale), or its plain colour.
Image* AddStyled(GameObject* obj, const std::shared_ptr<const Sprite>& sliced, Color plain);
// Gives a button-like widget the style's pressed, focused and disabled looks.
void UseButtonLooks(Selectable* widget);
// A child text filling its parent.
Text* AddLabel(GameObject* parent, std::string text, int fontSize, Color color,
               TextAnchor alignment = TextAnchor::MiddleCenter);

Button* MakeButton(GameObject* parent, std::string name, std::string label, const Box& box);
Toggle* MakeToggle(GameObject* parent, std::string name, std::string label, const Box& box);
Slider* MakeSlider(GameObject* parent, std::string name, const Box& box);
InputField* MakeInputField(GameObject* parent, std::string name, std::string placeholder, const Box& box);
// A masked scroll view with an empty content box; add a ListView to the result's object for a
// recycling list.
ScrollRect* MakeScrollView(GameObject* parent, std::string name, const Box& box);

}  // namespace ui
}  // namespace eng
