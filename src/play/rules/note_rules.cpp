#include "play/rules/note_rules.h"

#include <algorithm>
#include <cmath>

#include "core/game_constants.h"
#include "play/rules/health.h"
#include "play/rules/int_math.h"

namespace {
// Truncated, kept inside int so a strange length or rate cannot overflow.
int ToIntClamped(float v) { return TruncClamped(v, 1.0e9f); }
int CeilToInt(float v) { return ToIntClamped(std::ceil(v)); }
}  // namespace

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

void NoteRules::Update(float y, float topY, float missY, NotePlay& play, NoteDrawing& drawing) {
    if (!play.feedback.isPlaying() || isBoxTouchFail) return;

    if (!enteredTop && topY >= y) {
        enteredTop = true;
        ++play.shared.enteredCount;
    }
    if (!reachedBottom && missY >= y) {
        reachedBottom = true;
        if (GameConstants::TEST_MODE)
            touchedBox(y, play, drawing);
        else
            MissIfUntouched(play);
    }
    if (!exitedBottom && sizeY <= missY - y) {
        exitedBottom = true;
        if (GameConstants::TEST_MODE) {
            heldDistance = sizeY;
            touchEnd(play, drawing);
        }
        endMoving(play, drawing);
    }
    if (play.lineY >= y) {
        if (!isTriggerPerfect) {
            play.feedback.UpdateFocusOnNote(*this, drawing);
            isTriggerPerfect = true;
        }
        if (isOpponent) touchedBox(y, play, drawing);
    }
    if (isOpponent) {
        if (IsLongNote() && isTouched) longTouchedBox(startTouchPositionY - y, y, play, drawing);
        return;
    }
    if (IsLongNote() && isTouched && IsHoldComplete(y, play.lineY)) touchEnd(play, drawing);
}

bool NoteRules::touchedBox(float y, NotePlay& play, NoteDrawing& drawing) {
    if (isTouched) return false;
    NoteFeedback& fb = play.feedback;
    fb.TruePressButton(isOpponent);
    if (!isOpponent) play.health.Increase(1);

    drawing.ShowHead(false);
    isTouched = true;
    touchedSinceInit = true;
    startTouchPositionY = y;

    if (!isOpponent && !isJudged) {
        JudgePopup popup = play.judge.PlayBoxTouchedEffectText(y, play.lineY);
        hitState = popup.state;
        fb.PlayEffectByState(popup.state, popup.suffix);
        if (hitState == HitState::PERFECT) fb.addTouchEffect({position.x, y, position.z}, lane);
        isJudged = true;
    }

    if (IsLongNote()) {
        canTouchLong = true;
        drawing.StartHeldBody();
        // The hold effects start before the completion test, so the touchEnd below always
        // finds them running and stops them.
        if (!isOpponent) fb.StartLoopTouchAnim(lane);
        fb.SingLongStart(isOpponent, animIndex);
        if (IsHoldComplete(y, play.lineY)) touchEnd(play, drawing);
    } else {
        if (!isOpponent) fb.PlayTouchAnim(lane);
        fb.Sing(isOpponent, animIndex);
        touchEnd(play, drawing);
    }

    if (GameConstants::TEST_MODE && isLastBox) play.shared.safePositionY = getTopAnchor(y) + 99999.0f;
    return true;
}

void NoteRules::longTouchedBox(float d, float y, NotePlay& play, NoteDrawing& drawing) {
    if (isEnded || !IsLongNote()) return;
    // Never more than the note's length, so a frame that overshoots its top scores no extra.
    heldDistance = std::min(std::max(heldDistance, d), sizeY);
    drawing.ShrinkHeldBody(std::max(0.0f, sizeY - d));
    if (IsHoldComplete(y, play.lineY)) touchEnd(play, drawing);
}

void NoteRules::touchEnd(NotePlay& play, NoteDrawing& drawing) {
    if (!isTouched || isEnded) return;
    NoteFeedback& fb = play.feedback;
    if (!isOpponent) {
        play.judge.updateScore(play.judge.score + calculateScore(play));
        fb.UpdateScoreInfo();
    }
    if (IsLongNote()) {
        fb.StopLoopTouchAnime(lane);
        fb.SingLongEnd(isOpponent, animIndex);
        if (!isOpponent) {
            int k = std::max(0, calculateLength(heldDistance) - 1);
            if (k > 0) play.health.Increase(k);
        }
    }
    isEnded = true;
    drawing.HideHeldBody();
}

void NoteRules::MissIfUntouched(NotePlay& play) {
    // Opponent notes play themselves; one that was never touched is no fault of the player.
    if (isTouched || isOpponent || !play.feedback.isPlaying()) return;
    play.judge.MissNote(IsLongNote() ? calculateLength(sizeY) : 1, play.health);
    play.feedback.UpdateScoreInfo();
    play.feedback.RaiseMissOrWrongTap();
}

void NoteRules::endMoving(NotePlay& play, NoteDrawing& drawing) {
    ++play.shared.passedCount;
    if (!isOpponent) ++play.judge.judgedCount;
    drawing.HideHeldBody();
    drawing.ReturnToPool();
}

int NoteRules::calculateScore(const NotePlay& play) const {
    const int bonus = play.judge.GetScoreTouchedBonus(hitState);
    const int difficulty = static_cast<int>(play.difficulty);
    if (IsLongNote()) return CeilToInt(heldDistance / GameConstants::DBSIZE) + bonus + difficulty;
    return ToIntClamped(play.boostSpeedRate * static_cast<float>(bonus + difficulty + 1));
}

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
}
