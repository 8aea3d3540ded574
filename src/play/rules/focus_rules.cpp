#include "play/rules/focus_rules.h"

#include "core/game_constants.h"

FocusChange FocusRules::UpdateFocusOnNote(const FocusNote& note, const FocusNote* previous,
                                          const FocusNote* next, float now) {
    FocusChange change;
    // Two untouched notes in a row: the player is not singing along.
    if (!note.isTouched && previous && !previous->isTouched) change.muteVocals = true;

    const bool early = next && next->isOpponent != note.isOpponent &&
                       now - lastFocusTime > GameConstants::MINTCF &&
                       next->localY - note.localY > GameConstants::MINDCF;
    if (!previous || early) {
        // Turn to whoever sings next as soon as this turn's last note reaches the line.
        const FocusNote& target = next ? *next : note;
        focusOnOpponent = target.isOpponent;
        change.focus = true;
        change.onOpponent = target.isOpponent;
        lastFocusTime = now;
    } else if (focusOnOpponent != note.isOpponent && now - lastFocusTime > GameConstants::MINTCF) {
        change.focus = true;
        change.onOpponent = note.isOpponent;
        lastFocusTime = now;
        focusOnOpponent = note.isOpponent;
    }
    return change;
}
