#pragma once
// What the window tests of play share: the engine and the window they draw in, the lane keys
// sent as SDL events, the notes in play, and a player at the keyboard.
#include <SDL.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/desktop/desktop.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "play/notes/box_base.h"
#include "play/session/game_controller.h"

namespace play_window {

// A drawing engine over fresh constants, settings in memory and the given data folder.
inline std::unique_ptr<eng::Engine> StartEngine(const std::filesystem::path& dataFolder) {
    GameConstants::ResetToDefaults();
    eng::SetSettings(std::make_unique<eng::MemorySettings>());
    eng::SetDataFolder(dataFolder);
    return std::make_unique<eng::Engine>(eng::EngineConfig{.headless = false});
}

// The 540 × 960 software window, tried for a while: the X server may still be starting up.
inline std::unique_ptr<eng::Desktop> OpenWindow(std::string* error, std::string title = "Game") {
    std::unique_ptr<eng::Desktop> desktop;
    for (int attempt = 0; attempt < 20 && !desktop; ++attempt) {
        if (attempt) SDL_Delay(250);
        desktop = eng::Desktop::Open(
            {.title = title, .width = 540, .height = 960, .software = true, .vsync = false}, error);
    }
    return desktop;
}

// Undoes both, window first.
inline void Close(std::unique_ptr<eng::Desktop>& desktop, std::unique_ptr<eng::Engine>& engine) {
    desktop.reset();
    engine.reset();
    eng::SetSettings(nullptr);
    GameConstants::ResetToDefaults();
}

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

// Each frame a lane key goes down for a player note about to reach the judge line and comes up
// a few frames later, or for a long note once its tail has passed the line: the notes are hit
// by the touch path.
class Player {
public:
    // One frame: releases what is due, then presses for the notes about to reach the line,
    // except those `skip` holds back.
    void Frame(GameController& gc, const std::function<bool(const BoxBase&)>& skip = {}) {
        const float line = gc.JudgeLineY();
        const std::vector<BoxBase*> notes = ActiveNotes(gc);
        for (int lane = 0; lane < 4; ++lane) {
            if (!held_[lane]) continue;
            Hold& h = *held_[lane];
            bool release = false;
            if (h.untilTopPasses) {
                release = true;
                for (BoxBase* box : notes)
                    if (box->rules.boxID == h.boxID && box->Y() + box->rules.sizeY > line) release = false;
            } else {
                release = --h.framesLeft <= 0;
            }
            if (release) {
                PushKey(kLaneKeys[lane], false);
                held_[lane].reset();
            }
        }
        for (BoxBase* box : notes) {
            const int lane = box->rules.lane;
            if (box->rules.isOpponent || box->rules.isTouched || lane < 0 || lane > 3 || held_[lane]) continue;
            if (skip && skip(*box)) continue;
            const float ahead = box->Y() - line;
            if (ahead < 0.25f && ahead > -0.5f) Press(*box);
        }
    }
    // A press for this note now: a tap, or a hold until its tail has passed.
    void Press(const BoxBase& box) {
        const int lane = box.rules.lane;
        if (lane < 0 || lane > 3 || held_[lane]) return;
        PushKey(kLaneKeys[lane], true);
        held_[lane] = Hold{box.rules.boxID, 3, box.rules.sizeY >= 2.8f};
    }

private:
    struct Hold {
        int boxID = 0;
        int framesLeft = 0;  // a tap of a few frames
        bool untilTopPasses = false;
    };
    std::array<std::optional<Hold>, 4> held_;
};

}  // namespace play_window
