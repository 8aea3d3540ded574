#pragma once
// What the window tests of play share: the lane keys sent as SDL events, and the notes in play.
#include <SDL.h>

#include <vector>

#include "play/box_base.h"
#include "play/game_controller.h"

namespace play_window {

inline constexpr SDL_Keycode kLaneKeys[4] = {SDLK_d, SDLK_f, SDLK_j, SDLK_k};

inline void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

// The notes out of their pools now, short and long.
inline std::vector<BoxBase*> ActiveNotes(GameController& gc) {
    std::vector<BoxBase*> out;
    for (ObjectPool* pool : {&gc.boxSquarePool, &gc.boxSquareLongPool})
        for (const auto& ref : pool->activeObjects())
            if (eng::GameObject* obj = ref.Get())
                if (BoxBase* box = obj->GetComponent<BoxBase>()) out.push_back(box);
    return out;
}

}  // namespace play_window
