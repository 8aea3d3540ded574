#pragma once
// The testers' toggles on the debug console: "kc" stops misses from costing health, "sc" swaps
// the two singers. Made only in a debug run; when it starts it hides the scene's test objects.
#include <vector>

#include "core/singleton.h"
#include "engine/object/ref.h"

class DebugList : public Singleton<DebugList> {
public:
    std::vector<eng::Ref<eng::GameObject>> testObjects;

    void Start() override;

    // value >= 0 turns the no-death flag on, a negative value off.
    static void NotDie(int value);
    // Flips the level catalogue's swap flag and, in play, swaps the stage's singers at once.
    static void SwapCharacter();
};
