#pragma once
// A test scene's driver of one singer from the keyboard, to check its animations: 0, 1 and 2
// choose hold, sing or miss mode; the arrows left, down, up and right are directions 0 to 3.
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "play/stage/character.h"

class TestCharacterController : public eng::Component {
public:
    eng::Ref<Character> character;  // unset: the first singer found when the component starts
    bool singMode = false;
    bool missMode = false;

    void Start() override;
    void Update() override;
    void PressDirection(int direction);
    void ReleaseDirection(int direction);
};

// The template component "TestCharacterController".
void RegisterTestCharacterController();
