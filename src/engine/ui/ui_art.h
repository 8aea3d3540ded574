#pragma once
// The UI art: our drawings in content/art/ui (listed in its pictures.json), rendered by the
// build to "Art/ui/<id>.png", at twice the canvas size (so draw a sliced one with
// borderScale kUiArtScale). Those marked sliced below keep their corners when stretched: the
// build writes their borders beside them ("<id>.border.json", from "border" in pictures.json).
//
//   button, button-pressed, button-focus, button-disabled   a button's four looks (sliced)
//   panel, panel-dark      cards behind screens, popups and list rows (sliced)
//   frame                  a golden border around an empty middle: portraits, boxes (sliced)
//   field, field-focus     text fields and check boxes, idle and focused (sliced)
//   bar-track, bar-fill    a slider's track and fill; any bar that grows from one end (sliced)
//   check, knob            a toggle's mark, a slider's handle (64 px)
//   lock, star, heart, advert, back, pause                  icons (96 px, dark rim)
//   spinner                a sheet of 8 frames, "Art/ui/spinner#0" to "#7": a busy mark
//
//   img->sprite = eng::ui::UiPicture("Art/ui/panel");   // with its borders
//   img->type = eng::ImageType::Sliced;
//   img->borderScale = eng::ui::kUiArtScale;
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/render/sprite.h"

namespace eng::ui {

inline constexpr float kUiArtScale = 0.5f;  // canvas units per pixel of the UI art

// The picture at this resource path with the nine-slice borders the build wrote for it (none
// when it wrote none). Null, and *error says why, when the picture is missing or its borders
// file is unreadable or does not fit the picture.
std::shared_ptr<const Sprite> UiPicture(std::string_view path, std::string* error = nullptr);

// [left, top, right, bottom]: whole pixels, each pair within the picture's side; false else.
bool ReadBorders(const nlohmann::json& j, int width, int height, int out[4]);

// Whether the build wrote borders for this picture (a picture that can be sliced).
bool HasSliceBorders(std::string_view path);

}  // namespace eng::ui
