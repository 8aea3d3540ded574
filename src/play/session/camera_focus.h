#pragma once
// The camera between the two singers: the background holder moves so that the singer in focus
// stands in the middle, the focus turns to the other singer every focusInterval of play, and
// the notes at the judge line may turn it sooner (FocusRules).
#include "engine/object/ref.h"
#include "play/rules/focus_rules.h"

class Character;
class GameController;

class CameraFocus {
public:
    explicit CameraFocus(GameController& play) : play_(play) {}

    float focusTimer = 0.0f;     // since the focus last changed; a correct hit clears it too
    float focusInterval = 0.0f;  // one turn: NUMBCFCHAR beats
    eng::Ref<Character> focusedCharacter;  // none: the centre
    FocusRules rules;

    void FocusCharacter(Character* character);
    // After a frame of play: the turn to the other singer once focusInterval has passed.
    void TurnIfDue();

private:
    GameController& play_;
};
