#include "engine/render/renderer.h"

#include "engine/render/screen.h"

namespace eng {
namespace {
std::unique_ptr<Renderer>& Current() {
    static std::unique_ptr<Renderer> r;
    return r;
}
}  // namespace

Renderer& CurrentRenderer() {
    auto& r = Current();
    if (!r) r = std::make_unique<NullRenderer>();
    return *r;
}

void SetRenderer(std::unique_ptr<Renderer> renderer) {
    auto& r = Current();
    r.reset();  // the old window closes before a new one opens
    r = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

namespace detail {
void DrawFrame() { CurrentRenderer().Draw(); }
void ResetRenderer() {
    SetRenderer(nullptr);
    ResetScreen();
}
}  // namespace detail

}  // namespace eng
