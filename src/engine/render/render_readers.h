#pragma once
// Template readers of the render layer: the sprite field every picture-showing reader uses,
// and the readers of SpriteRenderer and Camera (registered where the program is composed).
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/render/sprite.h"

namespace eng {

class TemplateContext;

// {"picture": path} or {"frame": "sheet#name"}; a missing key leaves *out as it is.
bool SpriteField(TemplateContext& ctx, const nlohmann::json& f, const char* key,
                 std::shared_ptr<const Sprite>* out);

// "SpriteRenderer" ("size" in world units; without it, the picture's pixels over
// "pixelsPerUnit", 100) and "Camera".
void RegisterRenderReaders();

}  // namespace eng
