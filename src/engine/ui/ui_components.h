#pragma once
// The UI components as templates name them ("ui/..." templates): RectTransform, Canvas, Image,
// Text, Mask, Button, Toggle, Slider, InputField, ScrollRect, the three layout groups,
// ContentSizeFitter, ListView and ImageAnimate. Fields carry the components' own names;
// enumerations are written as words ("sliced", "middleCenter"). A field no reader knows is an
// error, so a misspelt one cannot be dropped unnoticed.
//
//   {"type": "Image", "sprite": {"picture": "Art/ui/panel"}, "imageType": "sliced"}
//   {"type": "Button", "looks": "button"}   // the UI art's pressed, focused and disabled looks
//
// A picture with build-written borders (ui_art.h) is drawn at the UI art's scale unless
// "borderScale" says otherwise.
#include <initializer_list>

#include <nlohmann/json.hpp>

namespace eng {

class TemplateContext;
class Selectable;

// Registered by the Engine with the other engine readers; the game adds its own beside them.
void RegisterUiComponents();

namespace ui_reader {
// Fails on a key outside `known` (and "type").
bool KnownFields(const nlohmann::json& f, std::initializer_list<const char*> known, TemplateContext& ctx);
// A word of the table into *out; an error naming the words otherwise.
bool Word(const nlohmann::json& f, const char* key, std::initializer_list<const char*> words, int* out,
          TemplateContext& ctx);
}  // namespace ui_reader

}  // namespace eng
