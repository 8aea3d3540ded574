#pragma once
// A headless engine with a canvas of one unit a pixel on the default 720 × 1280 screen, and
// scripted fingers. Screen points are given from the top-left corner, as the boxes are made.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/render/screen.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"

namespace ui_test {

class UiTest : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::ScriptedInput& input = eng::ScriptedInput::Install();
    eng::GameObject* canvas = nullptr;

    void SetUp() override {
        canvas = eng::CreateObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
    }
    // A point measured from the screen's top-left corner, as input takes it (bottom-left).
    static eng::Vec2 At(float x, float y) {
        return {x, static_cast<float>(eng::Screen::height()) - y};
    }
    void Frames(int n = 1, float dt = 1.0f / 60) { engine.RunFrames(n, dt); }
    // A key pressed and let go, a frame each.
    void PressKey(eng::Key key) {
        input.KeyDown(key);
        Frames();
        input.KeyUp(key);
        Frames();
    }
    void Tap(int finger, float x, float y) {
        input.Down(finger, At(x, y));
        Frames();
        input.Up(finger);
        Frames();
    }
};

}  // namespace ui_test
