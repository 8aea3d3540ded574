#pragma once
// One note on screen: its state from set-up to the pool, the line crossings it watches each
// frame, its first touch, hold and end, its score and the health it gives or costs. Plain rules
// with no scene objects; the BoxBase component wraps one per pooled note object. It passes the
// note's current height, implements NoteDrawing for its own sprites, and hands in the NotePlay
// that the play's note field shares between all notes. What happens to a note leaves it as a
// NoteEvent.
#include "catalogue/song.h"
#include "engine/base/math.h"
#include "engine/object/signal.h"
#include "play/rules/judge.h"

class HealthRules;
class NoteDrawing;
class NoteRules;

// What one note's touch, hold end, miss, or a wrong tap leaves the rules with. Raised once per
// such moment through NotePlay::onNote; the HUD, the effects, the singers and the play
// controller subscribe to it. Tallies (score, combo, misses, accuracy) are already updated.
struct NoteEvent {
    enum class Kind {
        Hit,      // first touch of a note (a player's, or an opponent note touching itself)
        End,      // the touch is over: a short note at once, a long note when its hold ends;
                  // a player note's score has been added
        Miss,     // a player note passed the miss line untouched
        WrongTap  // a press near the line on an empty lane (no note)
    };
    Kind kind = Kind::Hit;
    int noteId = 0;                  // the note's boxID; 0 for a wrong tap
    bool judged = false;             // Hit: the player's judgement of this note (grade, combo)
    HitState grade = HitState::BAD;
    int lane = 0;
    bool isOpponent = false;
    bool isLong = false;
    int animIndex = 0;               // the singing animation
    float distance = 0.0f;           // the note's start above the judge line (below: negative)
    int combo = 0;                   // after this event
    int score = 0;                   // the play's score after this event
    eng::Vec3 position;              // Hit: where the note was (world), for the burst
};

// The note's own sprites and object.
class NoteDrawing {
public:
    virtual ~NoteDrawing() = default;
    virtual void ShowHead(bool shown) {}
    // Hide lineObj; show cloneLineObj when isShowNote, with lineObj's place and scale.
    virtual void StartHeldBody() {}
    // cloneLineObj moves to the judge line and gets this y scale; lineCloneEnd -1 / length when
    // length is not 0.
    virtual void ShrinkHeldBody(float length) {}
    virtual void HideHeldBody() {}
    // Deactivate, back to the note pool, and a carried scoreText back to boxNumPool.
    virtual void ReturnToPool() {}
    // Once per note, in the first frame its start is at or below the judge line (the camera
    // focus and the vocal muting follow it; see FocusRules).
    virtual void ReachedJudgeLine() {}
};

// Values the notes share with the controller (besides the judge's tallies).
struct NoteShared {
    int enteredCount = 0;
    int passedCount = 0;
    float safePositionY = 1000.0f;
};

// The play a note belongs to. Heights are world heights, in the same space as the note's.
struct NotePlay {
    JudgeRules& judge;
    HealthRules& health;
    NoteShared& shared;
    eng::Signal<const NoteEvent&>& onNote;
    float lineY;                 // the judge line
    DifficultMode difficulty;    // the level controller's gameDifficultMode
    float boostSpeedRate = 1.0f; // the level controller's GetBoostSpeedRate
    bool playing = true;         // the play is PLAYING: nothing of a note runs otherwise
};

class NoteRules {
public:
    static constexpr float OFFSET_Y_END_LONG_NOTE = 0.0f;
    static constexpr float DEFAULT_BOX_SIZE_OF_NOTE_SINGLE = 2.8f;
    // Hit-test half widths (see HitTest).
    static constexpr float SIZE_X = 0.79f;
    static constexpr float EXTRA_X = 0.3f;

    int boxID = 0;
    int num = 0;
    bool isTouched = false;
    float speed = 0.0f;
    bool canTouchLong = false;
    float sizeY = 0.0f;
    bool isBoxTouchFail = false;
    float startTouchPositionY = 0.0f;
    bool isLastBox = false;
    float heldDistance = 0.0f;
    bool isEnded = false;
    bool enteredTop = false;
    bool reachedBottom = false;
    bool exitedBottom = false;
    bool isTriggerPerfect = false;
    bool isJudged = false;
    // Its miss has been booked: the note can no longer be touched, so it is judged only once.
    bool isMissed = false;
    HitState hitState = HitState::BAD;
    int lane = 0;
    bool isOpponent = false;
    bool isShowNote = true;
    int animIndex = 0;
    eng::Vec3 position;  // local position at set-up; x and z never change afterwards

    void initBox(int id, int num, float speed, eng::Vec3 position, int lane, int animIndex,
                 bool isOpponent, bool isShowNote);
    // Run by the wrapper one fixed step after initBox: clears a stale touch state and shows the
    // head again, unless the note has been touched since initBox.
    void ResetTouchStateLater(NoteDrawing& drawing);
    void setScaleBox(float lengthWorld) { sizeY = lengthWorld; }

    // The frame's checks, given the note's height and the entry and miss lines' heights.
    void Update(float y, float topY, float missY, NotePlay& play, NoteDrawing& drawing);

    // First touch; false when already touched. y is the note's height now.
    bool touchedBox(float y, NotePlay& play, NoteDrawing& drawing);
    // Hold progress: d is how far the judge line is past the note's start.
    void longTouchedBox(float d, float y, NotePlay& play, NoteDrawing& drawing);
    void touchEnd(NotePlay& play, NoteDrawing& drawing);
    void MissIfUntouched(float y, NotePlay& play);
    void endMoving(NotePlay& play, NoteDrawing& drawing);

    int calculateScore(const NotePlay& play) const;
    // ceil(length / DBSIZE x 0.5) within 1..MAXHLNC: a long note's miss damage and hold health.
    static int calculateLength(float length);
    static bool IsLongNote(float lengthWorld) { return lengthWorld >= DEFAULT_BOX_SIZE_OF_NOTE_SINGLE; }
    bool IsLongNote() const { return IsLongNote(sizeY); }
    float getTopAnchor(float y) const { return y + sizeY; }
    bool IsHoldComplete(float y, float lineY) const {
        return lineY >= getTopAnchor(y) + OFFSET_Y_END_LONG_NOTE;
    }
    static bool isBonus() { return false; }
    void reset();

private:
    NoteEvent Event(NoteEvent::Kind kind, float y, const NotePlay& play) const;
    bool touchedSinceInit = false;
};
