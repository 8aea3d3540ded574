#pragma once
// Fingers to note touches, holds, releases and wrong taps. The hit tests are pure functions over
// note heights and sizes and the finger's world position; TouchRules runs one frame of touch
// handling and keeps the notes held in the previous frame. No scene objects: GameController
// wraps it, turning screen touches into world positions with the play camera, listing the notes
// on screen and carrying out the touches through TouchHost.
#include <span>
#include <vector>

#include "engine/base/math.h"

class NoteRules;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger this frame, in the input system's order; the desktop mouse arrives as one too.
struct TouchInput {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    eng::Vec2 position;  // world position at depth 0
};

// One note on screen as the tests see it. The note's flags are read live, so a touch earlier in
// the frame is seen by the later ones.
struct TouchableNote {
    const NoteRules* note = nullptr;
    // The note's world position (its start): compared with the finger's and the judge line's,
    // which are world positions too, whatever the note container's offset or parent.
    float x = 0.0f;
    float y = 0.0f;
    bool fromLongPool = false;
};

struct HitTest {
    // Strict: within SIZE_X of the note's x, the line within DBSIZE / 2 below the start up to
    // max(DBSIZE / 2, sizeY) above it; a long-pool note under a holding finger passes touched.
    static bool IsTapOnNote(float x, float lineY, const TouchableNote& n, bool holding);
    // Loose: SIZE_X + EXTRA_X wide, the band OBOXT x boxSpeed / DBSPEED.
    static bool IsTapNearNote(float x, float lineY, const TouchableNote& n, bool holding,
                              float boxSpeed);
    // Indices into notes of the notes under a finger at x, lowest first, ties in the order of
    // the short pool then the long pool. The finger's height is not used.
    static void getBoxTouched(float x, float lineY, bool longOnly, bool holding, float boxSpeed,
                              std::span<const TouchableNote> notes, std::vector<int>& out);
    static bool IsPressLine(float y, float lineY);  // within OBOXT of the line, inclusive
    // The lane whose anchor x is nearest; ties go to the lower lane; -1 without anchors.
    static int GetLanePress(float x, std::span<const float> laneX);
};

// What touch handling asks of the controller; indices are into the frame's note list.
class TouchHost {
public:
    virtual ~TouchHost() = default;
    // False once the state has left PLAYING and PAUSE_TUTORIAL: the rest of the frame's
    // touches are then not handled.
    virtual bool IsHandlingTouches() const = 0;
    virtual void TouchNote(int index) = 0;                 // touchedBox, then onTouchBox
    virtual void HoldNote(int index, float distance) = 0;  // longTouchedBox(distance)
    virtual void touchEnd(int index) = 0;
    virtual void MissPressButton(int lane) = 0;
};

class TouchRules {
public:
    // One frame: touches in input order, the notes on screen (short pool first, then long
    // pool, each in pool order), the judge line's height, the lane anchors' x, the note speed.
    void HandleTouch(std::span<const TouchInput> touches, std::span<const TouchableNote> notes,
                     float lineY, std::span<const float> laneX, float boxSpeed, TouchHost& host);
    // Play goes on after a pause: every note held before it whose finger is no longer down
    // over it (it was lifted while nothing was handled) ends there, at the distance held.
    void EndLifted(std::span<const TouchInput> touches, std::span<const TouchableNote> notes,
                   float lineY, float boxSpeed, TouchHost& host);
    // The note reset empties the held list.
    void ResetHeld() { heldBoxes.clear(); }
    // boxIDs of the notes under a finger in the last handled frame.
    const std::vector<int>& HeldBoxes() const { return heldBoxes; }

private:
    int FindNote(std::span<const TouchableNote> notes, int boxID) const;

    std::vector<int> heldBoxes;
    std::vector<int> frameList;
    std::vector<int> found;
};
