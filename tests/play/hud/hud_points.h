#pragma once
// Where a HUD element is on the screen, as input takes it.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/render/screen.h"
#include "engine/ui/layout.h"

namespace hud_test {

// The centre of the element with this name in the last layout (pixels, bottom-left origin).
inline eng::Vec2 ScreenCentre(std::string_view name) {
    for (const eng::UiNode& n : eng::UiLayout::Shared().nodes())
        if (n.object->name() == name)
            return {n.rect.x + n.rect.w / 2, static_cast<float>(eng::Screen::height()) - (n.rect.y + n.rect.h / 2)};
    ADD_FAILURE() << "no element " << name;
    return {};
}

}  // namespace hud_test
