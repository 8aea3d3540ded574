#pragma once
// Template readers of the animation layer: the controller field and the Animator's reader
// (registered where the program is composed).
#include <memory>

#include <nlohmann/json.hpp>

namespace eng {

class AnimatorController;
class TemplateContext;

// {"controller": path}; a missing key leaves *out as it is.
bool ControllerField(TemplateContext& ctx, const nlohmann::json& f, const char* key,
                     std::shared_ptr<const AnimatorController>* out);

// "Animator": "controller" and "speed".
void RegisterAnimReaders();

}  // namespace eng
