#pragma once
// Pointer input for window tests, as a player makes it: where a UI element is in window points
// (through the letterbox), and SDL mouse events pushed there; and a key's press and release.
#include <SDL.h>

#include <functional>
#include <string_view>

#include "engine/object/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/layout.h"

namespace window_pointer {

// A point of the play area (pixels, y down) in window points, through the letterbox.
inline SDL_Point WindowPoint(SDL_Window* window, float x, float y) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(SDL_GetRenderer(window), &ow, &oh);
    const eng::Letterbox box = eng::detail::ScreenLetterbox(ow, oh);
    x += static_cast<float>(box.x);
    y += static_cast<float>(box.y);
    return {static_cast<int>(x * static_cast<float>(ww) / static_cast<float>(ow)),
            static_cast<int>(y * static_cast<float>(wh) / static_cast<float>(oh))};
}

// A point of the box of the first laid-out element of that name (fractions of its box, y
// down), in window points; false when there is none.
inline bool PointIn(SDL_Window* window, std::string_view name, float fx, float fy, SDL_Point* out) {
    for (const eng::UiNode& n : eng::UiLayout::Shared().nodes()) {
        if (n.object->name() != name) continue;
        *out = WindowPoint(window, n.rect.x + n.rect.w * fx, n.rect.y + n.rect.h * fy);
        return true;
    }
    return false;
}

// A motion, press or release of the left button at a point of the window.
inline void PushMouse(SDL_Window* window, Uint32 type, SDL_Point p) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(window);
        e.motion.x = p.x;
        e.motion.y = p.y;
    } else {
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = p.x;
        e.button.y = p.y;
    }
    SDL_PushEvent(&e);
}

// A click: the pointer moves there, presses and lets go, with `frame` run after each event.
inline void Click(SDL_Window* window, SDL_Point p, const std::function<void()>& frame) {
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        PushMouse(window, type, p);
        frame();
    }
}

// A key pressed and let go, with `frame` run after each event.
inline void Key(SDL_Window* window, SDL_Keycode key, const std::function<void()>& frame) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.keysym.sym = key;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
        frame();
    }
}

}  // namespace window_pointer
