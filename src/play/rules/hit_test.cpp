/*
 * Decides which notes a finger reaches and turns a frame's touches into calls on the host. HitTest
 * holds the geometry: it compares the finger's x with the note and the judge line's height with
 * the note's span, so the finger's own height matters only for wrong taps. TouchRules runs those
 * tests by touch phase and carries the ids of held notes in heldBoxes from one frame to the next,
 * to notice when a note is let go.
 */
#include "play/rules/hit_test.h"

#include <algorithm>
#include <cmath>

#include "core/game_constants.h"
#include "play/rules/note_rules.h"

namespace {
// Both ends count as inside. A note at 2 with 0.5 below and 3 above accepts a line from 1.5 to 5,
// so a long note stays in reach along its whole length.
bool InBand(float lineY, float y, float below, float above) {
    return lineY >= y - below && lineY <= y + above;
}

// A held long note has already been touched, so while holding that mark does not exclude it;
// otherwise a touched note is not found again.
bool Touchable(const TouchableNote& n, bool holding) {
    if (n.note->isOpponent) return false;
    return (n.fromLongPool && holding) || !n.note->isTouched;
}
}  // namespace

bool HitTest::IsTapOnNote(float x, float lineY, const TouchableNote& n, bool holding) {
    if (!n.note || std::fabs(x - n.x) > NoteRules::SIZE_X) return false;
    const float half = GameConstants::DBSIZE * 0.5f;
    if (!InBand(lineY, n.y, half, std::max(half, n.note->sizeY))) return false;
    return Touchable(n, holding);
}

bool HitTest::IsTapNearNote(float x, float lineY, const TouchableNote& n, bool holding,
                            float boxSpeed) {
    if (!n.note || std::fabs(x - n.x) > NoteRules::SIZE_X + NoteRules::EXTRA_X) return false;
    // The reach grows with speed: at twice DBSPEED it is twice OBOXT, so a faster note stays in
    // reach for about as long.
    const float b = GameConstants::OBOXT * boxSpeed / GameConstants::DBSPEED;
    if (!InBand(lineY, n.y, b, std::max(b, n.note->sizeY))) return false;
    return Touchable(n, holding);
}

void HitTest::getBoxTouched(float x, float lineY, bool longOnly, bool holding, float boxSpeed,
                            std::span<const TouchableNote> notes, std::vector<int>& out) {
    out.clear();
    const int count = static_cast<int>(notes.size());
    auto scan = [&](bool loose) {
        for (int pool = longOnly ? 1 : 0; pool < 2; ++pool)
            for (int i = 0; i < count; ++i) {
                const TouchableNote& n = notes[i];
                if (n.fromLongPool != (pool == 1)) continue;
                if (loose ? IsTapNearNote(x, lineY, n, holding, boxSpeed)
                          : IsTapOnNote(x, lineY, n, holding))
                    out.push_back(i);
            }
    };
    scan(false);
    // The wider test is a second chance for a new tap that hit nothing exactly; a holding or
    // lifting finger must be on the note itself.
    if (!holding && out.empty()) scan(true);
    // Stable insertion sort by height: a handful of notes, and no allocation (std::stable_sort
    // may take a buffer).
    for (size_t i = 1; i < out.size(); ++i) {
        const int v = out[i];
        size_t j = i;
        // The strict comparison keeps equal heights in the order found, short notes before long
        // ones: heights 4, 2, 2 become 2, 2, 4 with the two 2s unswapped. The lowest note ends up
        // in front.
        while (j > 0 && notes[out[j - 1]].y > notes[v].y) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = v;
    }
}

bool HitTest::IsPressLine(float y, float lineY) {
    return lineY - GameConstants::OBOXT <= y && y <= lineY + GameConstants::OBOXT;
}

int HitTest::GetLanePress(float x, std::span<const float> laneX) {
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < static_cast<int>(laneX.size()); ++i) {
        const float d = std::fabs(laneX[i] - x);
        // On a tie the lower index wins: with lanes at 0 and 2, a press at 1 gives lane 0. Without
        // lanes the result is -1.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Held notes are remembered by id because an index is valid only for the span it came from; -1
// means the note is no longer there.
int TouchRules::FindNote(std::span<const TouchableNote> notes, int boxID) const {
    for (int i = 0; i < static_cast<int>(notes.size()); ++i)
        if (notes[i].note && notes[i].note->boxID == boxID) return i;
    return -1;
}

void TouchRules::HandleTouch(std::span<const TouchInput> touches,
                             std::span<const TouchableNote> notes, float lineY,
                             std::span<const float> laneX, float boxSpeed, TouchHost& host) {
    if (touches.empty()) {
        heldBoxes.clear();
        return;
    }
    frameList.clear();
    for (const TouchInput& t : touches) {
        // A miss or wrong tap earlier in the frame may have ended play: nothing more of this
        // frame is handled, so the lose sequence cannot start twice.
        if (!host.IsHandlingTouches()) return;
        const eng::Vec2 p = t.position;
        switch (t.phase) {
            case TouchPhase::Began: {
                HitTest::getBoxTouched(p.x, lineY, false, false, boxSpeed, notes, found);
                if (!found.empty()) {
                    // One new finger hits one note, the lowest; others in reach need their own
                    // finger.
                    const int i = found.front();
                    frameList.push_back(notes[i].note->boxID);
                    host.TouchNote(i);
                }
                // The wrong-tap test sees this frame's list so far: a later finger after a hit
                // is never a wrong tap, an earlier one can be.
                if (HitTest::IsPressLine(p.y, lineY) && frameList.empty()) {
                    const int lane = HitTest::GetLanePress(p.x, laneX);
                    if (lane >= 0 && lane < static_cast<int>(laneX.size())) host.MissPressButton(lane);
                }
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                HitTest::getBoxTouched(p.x, lineY, true, true, boxSpeed, notes, found);
                for (int i : found) {
                    if (notes[i].note->canTouchLong) host.HoldNote(i, lineY - notes[i].y);
                    frameList.push_back(notes[i].note->boxID);
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                HitTest::getBoxTouched(p.x, lineY, false, true, boxSpeed, notes, found);
                for (int i : found) {
                    const int id = notes[i].note->boxID;
                    host.touchEnd(i);
                    // Forgotten here so that the release loop below does not end the same note
                    // twice.
                    std::erase(heldBoxes, id);
                }
                break;
        }
    }
    if (!host.IsHandlingTouches()) return;
    // A note held last frame and under no finger now has been let go: slid off or passed.
    for (int id : heldBoxes) {
        if (std::find(frameList.begin(), frameList.end(), id) != frameList.end()) continue;
        const int i = FindNote(notes, id);
        if (i >= 0) host.touchEnd(i);
    }
    // This frame's notes become the held ones, and the old list's storage is reused next frame.
    heldBoxes.swap(frameList);
}

// Ends held notes that no remaining finger covers, and does nothing else: no new hits, holds or
// wrong taps.
void TouchRules::EndLifted(std::span<const TouchInput> touches,
                           std::span<const TouchableNote> notes, float lineY, float boxSpeed,
                           TouchHost& host) {
    std::erase_if(heldBoxes, [&](int id) {
        for (const TouchInput& t : touches) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) continue;
            HitTest::getBoxTouched(t.position.x, lineY, true, true, boxSpeed, notes, found);
            for (int i : found)
                if (notes[i].note->boxID == id) return false;
        }
        const int i = FindNote(notes, id);
        if (i >= 0) host.touchEnd(i);
        return true;
    });
}
