#pragma once
// Drawing, step 9 of the frame. The engine draws through the current renderer: the null one
// (headless: draws nothing) until the app sets another (the SDL window on desktop).
#include <memory>

namespace eng {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;
    // Draws the loaded scenes: world sprites through the main camera, then the canvases.
    virtual void Draw() = 0;
};

class NullRenderer final : public Renderer {
public:
    const char* name() const override { return "null"; }
    void Draw() override {}
};

Renderer& CurrentRenderer();
// Replaces the renderer; null goes back to the null renderer.
void SetRenderer(std::unique_ptr<Renderer> renderer);

}  // namespace eng

namespace eng::detail {
// Called by the frame loop at step 9.
void DrawFrame();
// Engine teardown: back to the null renderer (closes a window) and the default screen size.
void ResetRenderer();
}  // namespace eng::detail
