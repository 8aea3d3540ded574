/*
 * Runs one note through its life: entering, being touched, held and ended, or missed, and going
 * back to the pool. Update watches the line crossings each frame, while touches come in through
 * touchedBox, longTouchedBox and touchEnd. Flags on the note let each step happen once, so
 * overlapping calls from a finger and from Update do no harm. Health and tallies change before the
 * matching NoteEvent is emitted, so subscribers read the new values.
 */
#include "play/rules/note_rules.h"

#include <algorithm>
#include <cmath>

#include "core/game_constants.h"
#include "play/rules/health.h"
#include "play/rules/int_math.h"

namespace {
// Truncated, kept inside int so a strange length or rate cannot overflow.
int ToIntClamped(float v) { return TruncClamped(v, 2147483520.0f); }
// The ceiling is taken before the clamp, so 2.1 counts as 3 and a huge value still fits an int.
int CeilToInt(float v) { return ToIntClamped(std::ceil(v)); }
}  // namespace

// reset must run first because it zeroes num and speed, which are then filled in. The length is
// not set here; it comes from setScaleBox.
void NoteRules::initBox(int id, int num_, float speed_, eng::Vec3 position_, int lane_,
                        int animIndex_, bool isOpponent_, bool isShowNote_) {
    reset();
    touchedSinceInit = false;
    boxID = id;
    num = num_;
    speed = speed_;
    lane = lane_;
    isOpponent = isOpponent_;
    isShowNote = isShowNote_;
    animIndex = animIndex_;
    position = position_;
}

void NoteRules::ResetTouchStateLater(NoteDrawing& drawing) {
    // A note touched in its first fixed step keeps that touch; clearing it would let it be
    // touched, judged and scored a second time.
    if (touchedSinceInit) return;
    isEnded = false;
    isTouched = false;
    canTouchLong = false;
    if (isShowNote) drawing.ShowHead(true);
}

// Heights fall as the note travels, so a line is crossed once y is at or below it. Each crossing
// has its own flag and fires once, even if a slow frame jumps past several lines together.
void NoteRules::Update(float y, float topY, float missY, NotePlay& play, NoteDrawing& drawing) {
    if (!play.playing || isBoxTouchFail) return;

    if (!enteredTop && topY >= y) {
        enteredTop = true;
        CountUp(play.shared.enteredCount);
    }
    if (!reachedBottom && missY >= y) {
        reachedBottom = true;
        if (GameConstants::TEST_MODE)
            touchedBox(y, play, drawing);
        else
            MissIfUntouched(y, play);
    }
    // True once the note's top, y + sizeY, is at or below the miss line: with sizeY 3 and missY
    // -5, that is at y = -8. A long note therefore stays out of the pool until its whole body has
    // passed.
    if (!exitedBottom && sizeY <= missY - y) {
        exitedBottom = true;
        if (GameConstants::TEST_MODE) {
            // In test mode the whole length counts as held, so the note is scored as a full hold.
            heldDistance = sizeY;
            touchEnd(play, drawing);
        }
        endMoving(play, drawing);
    }
    if (play.lineY >= y) {
        if (!isTriggerPerfect) {
            drawing.ReachedJudgeLine();
            isTriggerPerfect = true;
        }
        if (isOpponent) touchedBox(y, play, drawing);
    }
    if (isOpponent) {
        if (IsLongNote() && isTouched) longTouchedBox(startTouchPositionY - y, y, play, drawing);
        return;
    }
    // Ends a player's hold when its top reaches the judge line, even if no hold call arrives in
    // that frame; touchEnd ignores a note that has already ended.
    if (IsLongNote() && isTouched && IsHoldComplete(y, play.lineY)) touchEnd(play, drawing);
}

// Combo and score are copied at the time of the call, so callers update the tallies before
// building the event.
NoteEvent NoteRules::Event(NoteEvent::Kind kind, float y, const NotePlay& play) const {
    NoteEvent e;
    e.kind = kind;
    e.noteId = boxID;
    e.grade = hitState;
    e.lane = lane;
    e.isOpponent = isOpponent;
    e.isLong = IsLongNote();
    e.animIndex = animIndex;
    e.distance = y - play.lineY;
    e.combo = play.judge.combo;
    e.score = play.judge.score;
    e.position = {position.x, y, position.z};
    return e;
}

bool NoteRules::touchedBox(float y, NotePlay& play, NoteDrawing& drawing) {
    // A missed note is refused too, since its miss has already cost health and been counted as
    // judged.
    if (isTouched || isMissed) return false;
    if (!isOpponent) play.health.Increase(1);

    drawing.ShowHead(false);
    isTouched = true;
    touchedSinceInit = true;
    startTouchPositionY = y;

    bool judgedNow = false;
    if (!isOpponent && !isJudged) {
        hitState = play.judge.PlayBoxTouchedEffectText(y, play.lineY).state;
        CountUp(play.judge.judgedCount);
        isJudged = true;
        judgedNow = true;
    }
    if (IsLongNote()) {
        canTouchLong = true;
        drawing.StartHeldBody();
    }
    NoteEvent hit = Event(NoteEvent::Kind::Hit, y, play);
    hit.judged = judgedNow;
    // Raised before the touch can end below, so a hold's effects start before they stop.
    play.onNote.Emit(hit);
    // A short note ends within its first touch. So does a long note touched when its top is
    // already at or below the line.
    if (!IsLongNote() || IsHoldComplete(y, play.lineY)) touchEnd(play, drawing);

    if (GameConstants::TEST_MODE && isLastBox) play.shared.safePositionY = getTopAnchor(y) + 99999.0f;
    return true;
}

// heldDistance never shrinks, so a smaller d later in the hold loses nothing. With sizeY 6 and d
// 7, the distance held is 6 and the body left to draw is 0.
void NoteRules::longTouchedBox(float d, float y, NotePlay& play, NoteDrawing& drawing) {
    if (isEnded || !IsLongNote()) return;
    // Never more than the note's length, so a frame that overshoots its top scores no extra.
    heldDistance = std::min(std::max(heldDistance, d), sizeY);
    drawing.ShrinkHeldBody(std::max(0.0f, sizeY - d));
    if (IsHoldComplete(y, play.lineY)) touchEnd(play, drawing);
}

// Does nothing unless the note is touched and not yet ended, so the score is added once. isEnded
// is set before the event is emitted, so a subscriber that calls back in finds the note closed.
void NoteRules::touchEnd(NotePlay& play, NoteDrawing& drawing) {
    if (!isTouched || isEnded) return;
    if (!isOpponent) play.judge.updateScore(SaturatingAdd(play.judge.score, calculateScore(play)));
    if (IsLongNote() && !isOpponent) {
        // calculateLength gives at least 1, and that first unit is taken off because touchedBox
        // already gave 1 health. A held length of 3 adds 2 more.
        const int k = std::max(0, calculateLength(heldDistance) - 1);
        if (k > 0) play.health.Increase(k);
    }
    isEnded = true;
    drawing.HideHeldBody();
    play.onNote.Emit(Event(NoteEvent::Kind::End, startTouchPositionY, play));
}

void NoteRules::MissIfUntouched(float y, NotePlay& play) {
    // Opponent notes play themselves; one that was never touched is no fault of the player.
    if (isTouched || isMissed || isOpponent || !play.playing) return;
    isMissed = true;
    // A long note costs health by its full length, a short one 1.
    play.judge.MissNote(IsLongNote() ? calculateLength(sizeY) : 1, play.health);
    play.onNote.Emit(Event(NoteEvent::Kind::Miss, y, play));
}

void NoteRules::endMoving(NotePlay& play, NoteDrawing& drawing) {
    CountUp(play.shared.passedCount);
    drawing.HideHeldBody();
    drawing.ReturnToPool();
}

// A short GOOD note at difficulty value 1 has base 2 + 1 + 1 = 4; a boost rate of 1.5 makes it 6,
// with fractions cut. Long notes take the held length in DBSIZE units, rounded up, instead of the
// extra 1, and ignore the boost rate.
int NoteRules::calculateScore(const NotePlay& play) const {
    const int bonus = play.judge.GetScoreTouchedBonus(hitState);
    const int difficulty = static_cast<int>(play.difficulty);
    if (IsLongNote())
        return SaturatingAdd(CeilToInt(heldDistance / GameConstants::DBSIZE),
                             SaturatingAdd(bonus, difficulty));
    const int base = SaturatingAdd(bonus, difficulty + 1);
    return ToIntClamped(play.boostSpeedRate * static_cast<float>(base));
}

// A length of 5 x DBSIZE gives 2.5, rounded up to 3. The upper bound is kept at 1 or more because
// std::clamp needs its low bound not to exceed its high one.
int NoteRules::calculateLength(float length) {
    const int c = CeilToInt(length / GameConstants::DBSIZE * 0.5f);
    return std::clamp(c, 1, std::max(1, GameConstants::MAXHLNC));
}

void NoteRules::reset() {
    canTouchLong = false;
    isTouched = false;
    isJudged = false;
    num = 0;
    speed = 0.0f;
    heldDistance = 0.0f;
    isEnded = false;
    isLastBox = false;
    enteredTop = false;
    reachedBottom = false;
    exitedBottom = false;
    isTriggerPerfect = false;
    isMissed = false;
}
