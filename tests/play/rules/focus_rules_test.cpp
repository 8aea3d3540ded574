/*
 * Feeds a note and its neighbours to FocusRules::UpdateFocusOnNote and checks its two decisions:
 * which side to look at and whether to mute the vocals. The rules object keeps the side in view
 * and the time of the last turn, so the turning cases set both by hand, make a single call and
 * read them back. The muting cases start from a fresh object.
 */
#include "play/rules/focus_rules.h"

#include <gtest/gtest.h>

#include "core/game_constants.h"

namespace {

TEST(Focus, TurnsToTheNextSingerWhenATurnEnds) {
    GameConstants::ResetToDefaults();
    const FocusNote mine{true, false, 0.0f};
    const FocusNote theirsFar{false, true, 1.5f};
    const FocusNote theirsNear{false, true, 1.0f};
    const FocusNote mineNext{false, false, 3.0f};
    struct Case {
        const char* name;
        bool hasPrevious;
        const FocusNote* next;
        float now, lastFocus;
        bool focusOnOpponent;
        FocusChange expected;
        bool focusOnOpponentAfter;
    };
    // The numbers bracket two limits. With this note at 0, a next note at 1.5 allows an early turn
    // and one at 1.0 does not. A turn 1.5 after the last one (2.5 - 1.0) goes through, while 0.5
    // and 0.9 are too soon. The first note is bound by neither limit.
    const Case cases[] = {
        {"first note looks at what comes next", false, &theirsNear, 0.5f, 0.0f, false,
         {false, true, true}, true},
        {"first note alone looks at itself", false, nullptr, 0.5f, 0.0f, true, {false, true, false}, false},
        {"early turn to the other side", true, &theirsFar, 2.5f, 1.0f, false, {false, true, true}, true},
        {"next note too close: no early turn", true, &theirsNear, 2.5f, 1.0f, false, {}, false},
        {"last change too recent", true, &theirsFar, 1.5f, 1.0f, false, {}, false},
        {"late turn to this note's side", true, &mineNext, 2.5f, 1.0f, true, {false, true, false}, false},
        {"late turn waits too", true, &mineNext, 1.9f, 1.0f, true, {}, true},
        {"already looking at this side", true, &mineNext, 9.0f, 1.0f, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusRules focus;
        focus.lastFocusTime = c.lastFocus;
        focus.focusOnOpponent = c.focusOnOpponent;
        const FocusNote previous{true, false, -1.0f};
        const FocusChange got =
            focus.UpdateFocusOnNote(mine, c.hasPrevious ? &previous : nullptr, c.next, c.now);
        EXPECT_EQ(got.focus, c.expected.focus);
        if (c.expected.focus) {
            EXPECT_EQ(got.onOpponent, c.expected.onOpponent);
            EXPECT_EQ(focus.lastFocusTime, c.now);
        } else {
            // A refused turn leaves the time alone; otherwise the wait would start again with
            // every note.
            EXPECT_EQ(focus.lastFocusTime, c.lastFocus);
        }
        EXPECT_EQ(focus.focusOnOpponent, c.focusOnOpponentAfter);
    }
}

TEST(Focus, TwoUntouchedNotesInARowMuteTheVocals) {
    // Muting needs a previous note: a lone untouched one keeps the vocals on.
    struct Case { bool noteTouched; bool hasPrevious; bool previousTouched; bool mute; };
    for (Case c : {Case{false, true, false, true}, Case{false, true, true, false},
                   Case{true, true, false, false}, Case{false, false, false, false}}) {
        FocusRules focus;
        const FocusNote note{c.noteTouched, false, 0.0f};
        const FocusNote previous{c.previousTouched, false, -1.0f};
        EXPECT_EQ(focus.UpdateFocusOnNote(note, c.hasPrevious ? &previous : nullptr, nullptr, 5.0f)
                      .muteVocals,
                  c.mute);
    }
}

}  // namespace
