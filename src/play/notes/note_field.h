#pragma once
// What the notes of one play share, in place of reaching the play controller: the lines they
// watch (judge, entry, miss), the play's rules (judge tallies, health, counters), and the
// signals through which what happens to a note leaves them. It sits on the controller's object;
// each note holds a weak handle to it.
//
//   field->onNote.Connect([](const NoteEvent& e) { ... });  // the HUD, effects, singers
#include <functional>
#include <vector>

#include "engine/object/signal.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "play/rules/health.h"
#include "play/rules/judge.h"
#include "play/rules/note_rules.h"

class BoxBase;
class HealthBar;

class NoteField : public eng::Component {
public:
    // Missed notes and wrong taps cost no health (a debug aid; GameController::notDie).
    static inline bool notDie = false;

    JudgeRules judge;
    NoteShared shared;
    // The health the notes give and take: the bar's, or without one the field's own.
    eng::Ref<HealthBar> healthBar;
    HealthRules ownHealth;
    HealthRules& health();

    // The lines; a missing judge line stands at LINEPOSY, a missing entry or miss line is
    // never reached.
    eng::Ref<eng::GameObject> judgeLine, entryLine, missLine;
    float JudgeLineY() const;
    float EntryLineY() const;
    float MissLineY() const;

    // Whether the play is PLAYING, asked live (the notes do nothing otherwise). Unset: always.
    std::function<bool()> isPlaying;

    // A note's touch, end, miss, or a wrong tap.
    eng::Signal<const NoteEvent&> onNote;
    // A note reached the judge line (once per note).
    eng::Signal<BoxBase&> onNoteAtLine;
    // A note's top has left the screen: it goes back to its pool.
    eng::Signal<BoxBase&> onNoteLeft;

    // The play as a note sees it at this moment.
    NotePlay MakePlay();

    // A note set up now has the rest of its set-up at the next fixed step. The field keeps the
    // few set up since the last step, so the notes in play need no fixed hook of their own:
    // with thousands in play, visiting each at every step cost more than the play itself.
    void ResetAtNextFixedStep(BoxBase& box);

    void Awake() override;
    void FixedUpdate() override;

private:
    std::vector<eng::Ref<BoxBase>> resetsDue_;
};
