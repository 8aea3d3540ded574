/*
 * Turns haptic requests into rumble on one SDL game controller. DoPulse and DoVibrate pick a level
 * and a duration, and Rumble sends them to whatever Controller() returns. Without the SDL
 * subsystem or a controller the requests do nothing.
 */
#include "engine/desktop/controller_rumble.h"

#include <SDL.h>

namespace eng {

namespace {

// The first connected game controller, opened on first use and again after it is unplugged.
class ControllerRumble final : public Haptics {
public:
    ControllerRumble() { started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }
    ~ControllerRumble() override {
        // The controller is closed while its subsystem is still up; the subsystem is released only
        // if the constructor started it.
        if (controller_) SDL_GameControllerClose(controller_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void StopAll() override {
        if (SDL_GameController* c = Controller()) SDL_GameControllerRumble(c, 0, 0, 0);
    }

protected:
    void DoPulse(HapticPulse strength) override {
        // Both tables are indexed by the numeric value of HapticPulse, which must stay within 0 to
        // 2: value 1 gives level 0x7000 for 50 ms.
        static constexpr Uint16 kLevel[] = {0x3000, 0x7000, 0xC000};
        static constexpr Uint32 kMs[] = {30, 50, 80};
        const int i = static_cast<int>(strength);
        Rumble(kLevel[i], kMs[i]);
    }
    void DoVibrate() override { Rumble(0xA000, 400); }

private:
    void Rumble(Uint16 level, Uint32 ms) {
        if (SDL_GameController* c = Controller()) SDL_GameControllerRumble(c, level, level, ms);
    }
    SDL_GameController* Controller() {
        if (!started_) return nullptr;
        if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
        // An unplugged controller is closed before the search for another. An index that fails to
        // open leaves null, so the loop goes on to the next one.
        if (controller_) SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
            if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
        return controller_;
    }
    bool started_ = false;
    SDL_GameController* controller_ = nullptr;
};

}  // namespace

std::unique_ptr<Haptics> MakeControllerRumble() { return std::make_unique<ControllerRumble>(); }

}  // namespace eng
