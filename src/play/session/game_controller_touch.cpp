// Touch handling and the judging feedback of GameController: fingers through the play camera
// into note touches, holds, releases and wrong taps, and what a note event (a judgement, a
// hold's end, a miss or a wrong tap) shows and plays. The frame's buffers live in `judging`, so a steady frame allocates
// nothing.
#include <span>
#include <vector>

#include "audio/music_player.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "play/notes/box_base.h"
#include "play/session/for_each_note.h"
#include "play/session/game_controller.h"
#include "play/hud/health_bar.h"

namespace {

TouchPhase ToTouchPhase(eng::TouchPhase phase) {
    switch (phase) {
        case eng::TouchPhase::Began: return TouchPhase::Began;
        case eng::TouchPhase::Moved: return TouchPhase::Moved;
        case eng::TouchPhase::Stationary: return TouchPhase::Stationary;
        case eng::TouchPhase::Ended: return TouchPhase::Ended;
        case eng::TouchPhase::Cancelled: break;
    }
    return TouchPhase::Cancelled;
}

// Touch handling reaches the notes of this frame by their index in the frame's list.
class ControllerTouchHost final : public TouchHost {
public:
    ControllerTouchHost(GameController& c, std::span<BoxBase* const> boxes) : c_(c), boxes_(boxes) {}

    bool IsHandlingTouches() const override { return c_.IsHandlingTouches(); }
    void TouchNote(int i) override { c_.TouchNote(*boxes_[static_cast<size_t>(i)]); }
    void HoldNote(int i, float distance) override {
        boxes_[static_cast<size_t>(i)]->longTouchedBox(distance);
    }
    void touchEnd(int i) override { boxes_[static_cast<size_t>(i)]->touchEnd(); }
    void MissPressButton(int lane) override { c_.MissPressButton(lane); }

private:
    GameController& c_;
    std::span<BoxBase* const> boxes_;
};

void SetVocalVolume(const GameController& c, float volume) {
    if (MusicController* mc = c.musicController.Get())
        if (MusicPlayer* p = mc->player()) p->SetVolume(true, volume);
}

FocusNote ToFocus(const BoxBase& box) {
    return {box.rules.isTouched, box.rules.isOpponent, box.transform().localPosition().y};
}

}  // namespace

bool GameController::IsHandlingTouches() const {
    return gameState() == GameState::PLAYING || gameState() == GameState::PAUSE_TUTORIAL;
}

bool GameController::TakesLaneKeys() const {
    return IsHandlingTouches() || (gameState() == GameState::PREPARING && motion_.IsCountingDown());
}

void GameController::CollectTouches() {
    NoteJudging& j = judging;
    j.touches.clear();
    j.notes.clear();
    j.boxes.clear();
    const int count = eng::Input::touchCount();
    eng::Camera* camera = mainCamera.Get();
    for (int i = 0; i < count; ++i) {
        const eng::Touch t = eng::Input::GetTouch(i);
        const eng::Vec3 p = camera ? camera->ScreenToWorldPoint(t.position)
                                   : eng::Vec3{t.position.x, t.position.y, 0.0f};
        j.touches.push_back({t.fingerId, ToTouchPhase(t.phase), {p.x, p.y}});
    }
}

void GameController::CollectNotes() {
    NoteJudging& j = judging;
    // The notes on screen: the short pool, then the long pool, each in pool order.
    ForEachNote(false, [&](BoxBase& box, bool isLong) {
        if (!box.gameObject().activeInHierarchy()) return;
        const eng::Vec3 at = box.transform().position();
        j.notes.push_back({&box.rules, at.x, at.y, isLong});
        j.boxes.push_back(&box);
    });
}

void GameController::HandleTouch() {
    NoteJudging& j = judging;
    CollectTouches();
    // No finger down: nothing is held, and the notes and lanes need not be looked at.
    if (j.touches.empty()) {
        touchRules.ResetHeld();
        return;
    }
    CollectNotes();
    j.laneX.clear();
    for (const auto& anchor : defaulBoxPos)
        if (eng::GameObject* a = anchor.Get()) j.laneX.push_back(a->transform().position().x);

    ControllerTouchHost host(*this, j.boxes);
    touchRules.HandleTouch(j.touches, j.notes, JudgeLineY(), j.laneX, boxSpeed(), host);
}

void GameController::EndLiftedHolds() {
    if (touchRules.HeldBoxes().empty()) return;
    CollectTouches();
    CollectNotes();
    ControllerTouchHost host(*this, judging.boxes);
    touchRules.EndLifted(judging.touches, judging.notes, JudgeLineY(), boxSpeed(), host);
}

void GameController::TouchNote(BoxBase& box) {
    if (!box.rules.isOpponent) box.touchedBox();
    onTouchBox.Raise(&box);
}

void GameController::MissPressButton(int lane) {
    // While the tutorial holds play, a press on an empty lane is no mistake of play: the
    // player is reading, or looking for the note under the hand.
    if (gameState() == GameState::PAUSE_TUTORIAL) return;
    SetVocalVolume(*this, 0.0f);
    NotePlay play = field_->MakePlay();
    play.judge.MissPressButton(play.health);
    effects_.PlayMissSound();
    NoteEvent e;
    e.kind = NoteEvent::Kind::WrongTap;
    e.lane = lane;
    e.combo = play.judge.combo;
    e.score = play.judge.score;
    field_->onNote.Emit(e);
}

void GameController::OnNoteEvent(const NoteEvent& e) {
    switch (e.kind) {
        case NoteEvent::Kind::Hit:
            // A correct hit: the vocals back, and the camera's turn starts again.
            SetVocalVolume(*this, 1.0f);
            focus_.focusTimer = 0.0f;
            if (e.judged) {
                effects_.Popup()->PlayEffectByState(
                    e.grade, JudgeRules::ComboSuffix(e.grade == HitState::PERFECT ? e.combo : 0));
                if (e.grade == HitState::PERFECT) effects_.addTouchEffect(e.position, e.lane);
            }
            if (!e.isOpponent) {
                if (e.isLong)
                    effects_.StartLoopTouchAnim(e.lane);
                else
                    effects_.PlayTouchAnim(e.lane);
            }
            break;
        case NoteEvent::Kind::End:
            if (e.isLong) effects_.StopLoopTouchAnime(e.lane);
            if (!e.isOpponent) session_.FiguresChanged();
            break;
        case NoteEvent::Kind::Miss:
            effects_.PlayMissSound();
            session_.FiguresChanged();
            onMissOrWrongTapBox.Raise(nullptr);
            break;
        case NoteEvent::Kind::WrongTap:
            effects_.PlayTouchAnim(e.lane);
            onMissOrWrongTapBox.Raise(nullptr);
            break;
    }
}

void GameController::UpdateFocusOnNote(BoxBase& box) {
    const FocusNote self = ToFocus(box);
    FocusNote previous, next;
    BoxBase* prevBox = box.previousBox();
    BoxBase* nextBox = box.nextBox();
    if (prevBox) previous = ToFocus(*prevBox);
    if (nextBox) next = ToFocus(*nextBox);
    const FocusChange change = focus_.rules.UpdateFocusOnNote(
        self, prevBox ? &previous : nullptr, nextBox ? &next : nullptr,
        eng::Time::timeSinceLevelLoad());
    if (change.muteVocals) SetVocalVolume(*this, 0.0f);
    if (change.focus) focus_.FocusCharacter(SingerOf(change.onOpponent));
}

