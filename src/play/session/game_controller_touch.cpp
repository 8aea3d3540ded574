// Touch handling and the judging feedback of GameController: fingers through the play camera
// into note touches, holds, releases and wrong taps, and what a note event (a judgement, a
// hold's end, a miss or a wrong tap) shows and plays. The frame's buffers live in `judging`, so a steady frame allocates
// nothing.
#include <span>
#include <vector>

#include "audio/music_player.h"
#include "audio/sound_manager.h"
#include "engine/input/input.h"
#include "engine/base/random.h"
#include "engine/time/time.h"
#include "play/notes/box_base.h"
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

constexpr float kLaneDip = -0.18f;  // how far a touched lane's image sinks

}  // namespace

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
    PlayMissSound();
    NoteEvent e;
    e.kind = NoteEvent::Kind::WrongTap;
    e.lane = lane;
    e.combo = play.judge.combo;
    e.score = play.judge.score;
    field_->onNote.Emit(e);
}

void GameController::PlayMissSound() {
    // Through the sound manager, so the sound-effects switch silences it.
    const int variant = eng::GlobalRandom().Range(1, 4);
    AudioManager2::Instance()->PlaySFX(JudgeRules::MissSoundName(variant), SoundKeys::SFXFolder,
                                       0.1f);
}

void GameController::OnNoteEvent(const NoteEvent& e) {
    switch (e.kind) {
        case NoteEvent::Kind::Hit:
            TruePressButton(e.isOpponent);
            if (e.judged) {
                Popup()->PlayEffectByState(
                    e.grade, JudgeRules::ComboSuffix(e.grade == HitState::PERFECT ? e.combo : 0));
                if (e.grade == HitState::PERFECT) addTouchEffect(e.position, e.lane);
            }
            if (!e.isOpponent) {
                if (e.isLong)
                    StartLoopTouchAnim(e.lane);
                else
                    PlayTouchAnim(e.lane);
            }
            break;
        case NoteEvent::Kind::End:
            if (e.isLong) StopLoopTouchAnime(e.lane);
            if (!e.isOpponent) UpdateScoreInfo();
            break;
        case NoteEvent::Kind::Miss:
            PlayMissSound();
            UpdateScoreInfo();
            onMissOrWrongTapBox.Raise(nullptr);
            break;
        case NoteEvent::Kind::WrongTap:
            PlayTouchAnim(e.lane);
            onMissOrWrongTapBox.Raise(nullptr);
            break;
    }
}

void GameController::TruePressButton(bool isOpponent) {
    SetVocalVolume(*this, 1.0f);
    focusTimer = 0.0f;
}

TextScoreBonusEffect* GameController::Popup() {
    if (TextScoreBonusEffect* p = judging.textScoreBonusEffect.Get()) return p;
    TextScoreBonusEffect* p = eng::FindFirstObjectByType<TextScoreBonusEffect>(true);
    if (!p) p = TextScoreBonusEffect::Create(&gameObject());
    judging.textScoreBonusEffect = p->Self<TextScoreBonusEffect>();
    return p;
}

namespace {

// A burst particle from its template (a bare object without one), tracked by the pool.
eng::GameObject* MakeTouchEffect(ObjectPool& pool, const eng::Prefab& prefab) {
    eng::GameObject* g = prefab ? prefab(nullptr) : nullptr;
    if (!g) g = eng::CreateObject("TouchEffect");
    if (!g->GetComponent<TouchEffect>()) g->AddComponent<TouchEffect>();
    pool.Track(g);
    return g;
}

}  // namespace

void GameController::addTouchEffect(eng::Vec3 position, int lane) {
    eng::GameObject* g = touchEffectPool.Get();
    if (!g) g = MakeTouchEffect(touchEffectPool, judging.touchEffectPrefab);
    TouchEffect* effect = g->GetComponent<TouchEffect>();
    if (!effect) effect = g->AddComponent<TouchEffect>();
    g->transform().SetPosition(position);
    effect->SetColorId(lane);
    effect->Play();
    effect->FreeLater(touchEffectPool, *this);
}

void GameController::PrepareHitEffects(size_t burstsAtOnce) {
    Popup();
    LaneEffect(0);
    std::vector<eng::GameObject*> made;
    const size_t have = touchEffectPool.freeObjects().size() + touchEffectPool.activeObjects().size();
    for (size_t i = have; i < burstsAtOnce; ++i)
        made.push_back(MakeTouchEffect(touchEffectPool, judging.touchEffectPrefab));
    for (eng::GameObject* g : made) touchEffectPool.ReleaseSetActive(g, false);
}

LaneTouchEffect* GameController::LaneEffect(int lane) {
    if (judging.listTouchEffect.empty()) {
        eng::GameObject* area = tTapArea.Get();
        if (!area) return nullptr;
        for (LaneTouchEffect* e : area->GetComponentsInChildren<LaneTouchEffect>(true))
            judging.listTouchEffect.push_back(e->Self<LaneTouchEffect>());
        // A tap area without its effects gets one under each lane anchor.
        if (judging.listTouchEffect.empty()) {
            for (const auto& anchor : defaulBoxPos) {
                eng::GameObject* g = eng::CreateObject("TouchEffect", area);
                if (eng::GameObject* a = anchor.Get()) {
                    const eng::Vec3 local =
                        area->transform().InverseTransformPoint(a->transform().position());
                    g->transform().SetLocalPosition({local.x, 0.0f, 0.0f});
                }
                judging.listTouchEffect.push_back(
                    g->AddComponent<LaneTouchEffect>()->Self<LaneTouchEffect>());
            }
        }
    }
    if (lane < 0 || lane >= static_cast<int>(judging.listTouchEffect.size())) return nullptr;
    return judging.listTouchEffect[static_cast<size_t>(lane)].Get();
}

void GameController::PlayTouchAnim(int lane) {
    LaneTouchEffect* e = LaneEffect(lane);
    if (!e) return;
    e->isLoop = false;
    e->Play();
    e->Dip(kLaneDip, true);
}

void GameController::StartLoopTouchAnim(int lane) {
    LaneTouchEffect* e = LaneEffect(lane);
    if (!e) return;
    e->isLoop = true;
    e->Play();
    e->Dip(kLaneDip, false);
}

void GameController::StopLoopTouchAnime(int lane) {
    LaneTouchEffect* e = LaneEffect(lane);
    if (!e) return;
    e->Stop();
    e->Dip(0.0f, false);
}

void GameController::UpdateScoreInfo() {
    session_.FiguresChanged();
}

void GameController::UpdateFocusOnNote(BoxBase& box) {
    const FocusNote self = ToFocus(box);
    FocusNote previous, next;
    BoxBase* prevBox = box.previousBox();
    BoxBase* nextBox = box.nextBox();
    if (prevBox) previous = ToFocus(*prevBox);
    if (nextBox) next = ToFocus(*nextBox);
    const FocusChange change = focusRules_.UpdateFocusOnNote(
        self, prevBox ? &previous : nullptr, nextBox ? &next : nullptr,
        eng::Time::timeSinceLevelLoad());
    if (change.muteVocals) SetVocalVolume(*this, 0.0f);
    if (change.focus) FocusCharacter(SingerOf(change.onOpponent));
}

float GameController::GetAccuracy() const { return field_->judge.GetAccuracy(); }

float GameController::GetPerfectPercent() const { return field_->judge.GetPerfectPercent(); }
