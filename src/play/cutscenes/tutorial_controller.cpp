/*
 * Teaches during a running play by pausing it at chosen moments. Update looks for notes that have
 * reached the judge line, while the touch and miss events arrive through subscriptions made in
 * Start. Each moment pauses play and places a marker, and the ones that need words also open a box
 * whose callback resumes play and removes the markers. A touch during the tutorial pause does the
 * same without a box. The once-only flags, the marker list and the list of notes under a hand are
 * shared between these paths.
 */
#include "play/cutscenes/tutorial_controller.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/game_constants.h"
#include "engine/base/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "play/stage/map_data.h"
#include "play/notes/box_base.h"
#include "play/cutscenes/dialogue_box.h"
#include "play/session/game_controller.h"
#include "play/rules/hit_test.h"

// Without a tutorial in the scene, the game constant decides instead.
bool GameController::TutorialShowsOpponentNotes() const {
    if (const TutorialController* t = tutorial.Get()) return t->opponentNotesShown();
    return GameConstants::ISOPNINTU == 1;
}

// Must come before Start, which subscribes once and gives up when there is no play.
void TutorialController::Teach(GameController& play) { play_ = play.Self<GameController>(); }

GameController* TutorialController::Controller() const { return play_.Get(); }

void TutorialController::Start() {
    GameController* gc = Controller();
    if (!gc) {
        eng::LogWarning("The tutorial has no play session to teach");
        return;
    }
    touchSub_ = gc->onTouchBox.Subscribe([this](BoxBase* note) { OnTouchBox(note); });
    missSub_ = gc->onMissOrWrongTapBox.Subscribe([this](BoxBase* note) { OnMissOrWrongTap(note); });
    opponentNotesShown_ = false;
}

// The handlers capture this component, so the subscriptions must not outlast it.
void TutorialController::OnDestroy() {
    touchSub_ = {};
    missSub_ = {};
}

bool TutorialController::IsBoxOverLine(float h, float d) const {
    GameController* gc = Controller();
    return gc && h <= gc->JudgeLineY() - d;
}

bool TutorialController::IsBoxTouchLine(float h) const {
    GameController* gc = Controller();
    if (!gc) return false;
    const float line = gc->JudgeLineY();
    return line - GameConstants::OBOXT <= h && h <= line + GameConstants::OBOXT;
}

// Tries an imagined tap at the note's own x on the judge line; a hit on the note or near it will
// do. A note already marked as missed is refused at once.
bool TutorialController::CanStillBeTapped(const BoxBase& note) const {
    GameController* gc = Controller();
    if (!gc || note.rules.isMissed) return false;
    const eng::Vec3 at = note.transform().position();
    const TouchableNote n{&note.rules, at.x, at.y, false};
    return HitTest::IsTapOnNote(at.x, gc->JudgeLineY(), n, false) ||
           HitTest::IsTapNearNote(at.x, gc->JudgeLineY(), n, false, gc->boxSpeed());
}

// Only while playing: not in the countdown, a pause, the tutorial pause or after the song.
// The checks of a frame all run, even when an earlier one has paused play.
void TutorialController::Update() {
    GameController* gc = Controller();
    if (!gc || gc->gameState() != GameState::PLAYING) return;
    const float line = gc->JudgeLineY();

    for (const auto& ref : gc->boxSquarePool.activeObjects()) {
        eng::GameObject* obj = ref.Get();
        BoxBase* note = obj ? obj->GetComponent<BoxBase>() : nullptr;
        if (!note || !obj->activeInHierarchy()) continue;
        const NoteRules& r = note->rules;
        const eng::Vec3 at = note->transform().position();
        // The note must be half of OBOXT below the line: with the line at -3 and OBOXT at 1, it
        // triggers from -3.5 down. No once-only flag guards this moment, so later notes bring a
        // hand too, and two notes sinking together get one each.
        if (!r.isTouched && !r.isOpponent && IsBoxOverLine(at.y, GameConstants::OBOXT * 0.5f)) {
            if (!CanStillBeTapped(*note)) continue;
            gc->motion().PauseTutorial();
            PlaceMarker(kHand, {at.x, line, 0.0f});
            // The stage turns to the player, whose note waits under the hand.
            if (MapData* map = gc->mapData.Get()) gc->focus().FocusCharacter(map->myPlayer.Get());
            // Answer taps the notes in this list; DestroyMarkers empties it together with the
            // markers.
            handNotes_.push_back({note->Self<BoxBase>(), r.boxID});
            continue;
        }
        // The note must be shown: a hidden opponent note explains nothing.
        if (!opponentNoteShown && opponentNotesShown_ && r.isOpponent && r.isShowNote &&
            IsBoxTouchLine(at.y)) {
            // Set before the box opens, so that neither another note in this loop nor the next
            // frame opens a second one.
            opponentNoteShown = true;
            gc->motion().PauseTutorial();
            PlaceMarker(kWarning, {at.x, line, 0.0f});
            // The note's head shows above the box while it is explained.
            eng::Ref<eng::SpriteRenderer> head = note->icon;
            // The old order is captured by the callback below, which puts it back when the box
            // closes. The head is looked up again there, since it may be gone by then.
            const int order = head ? head.Get()->sortingOrder : 0;
            if (eng::SpriteRenderer* h = head.Get()) h->sortingOrder = 200;
            OpenBox("", [this, head, order] {
                if (GameController* c = Controller()) c->motion().ResumeTutorial();
                if (eng::SpriteRenderer* h = head.Get()) h->sortingOrder = order;
                DestroyMarkers();
            });
        }
    }

    // Long notes have a pool of their own. Their hand is not entered in handNotes_, because here
    // the box's callback resumes play, and Answer taps the box first.
    for (const auto& ref : gc->boxSquareLongPool.activeObjects()) {
        eng::GameObject* obj = ref.Get();
        BoxBase* note = obj ? obj->GetComponent<BoxBase>() : nullptr;
        if (!note || !obj->activeInHierarchy()) continue;
        const NoteRules& r = note->rules;
        const eng::Vec3 at = note->transform().position();
        if (!r.isTouched && !longNoteShown && !r.isOpponent && IsBoxTouchLine(at.y)) {
            longNoteShown = true;
            gc->motion().PauseTutorial();
            PlaceMarker(kHand, {at.x, line, 0.0f});
            OpenBox(kLongNoteText, [this] {
                if (GameController* c = Controller()) c->motion().ResumeTutorial();
                DestroyMarkers();
            });
        }
    }
}

// Whichever note was touched, a touch in the tutorial pause ends the pause and clears all markers;
// touches in normal play change nothing. Opponent notes are switched on here, and until then the
// opponent branch in Update cannot run.
void TutorialController::OnTouchBox(BoxBase*) {
    GameController* gc = Controller();
    if (!gc || gc->gameState() != GameState::PAUSE_TUTORIAL) return;
    gc->motion().ResumeTutorial();
    DestroyMarkers();
    opponentNotesShown_ = true;
}

void TutorialController::OnMissOrWrongTap(BoxBase*) {
    GameController* gc = Controller();
    // The state is tested before the flag is set, so a miss outside normal play does not use up
    // the explanation.
    if (!gc || gc->gameState() != GameState::PLAYING || wrongTapShown) return;
    wrongTapShown = true;
    gc->motion().PauseTutorial();
    // No note's position is used: the marker stands at the middle, where x is 0 and it is not
    // mirrored.
    PlaceMarker(kWarning, {0.0f, gc->JudgeLineY(), 0.0f});
    OpenBox(kWrongTapText, [this] {
        if (GameController* c = Controller()) c->motion().ResumeTutorial();
        DestroyMarkers();
    });
}

void TutorialController::PlaceMarker(const char* path, eng::Vec3 at) {
    eng::InstantiateResult made = eng::Instantiate(path, nullptr);
    if (!made.object) {
        eng::LogError(std::string("The tutorial cannot show its marker: ") + made.error);
        return;
    }
    made.object->transform().SetPosition(at);
    // Right of the middle the marker is mirrored, so that it reaches inwards, not past the edge.
    if (at.x > 0.0f)
        if (auto* sr = made.object->GetComponent<eng::SpriteRenderer>()) {
            sr->flipX = !sr->flipX;
            // The pivot is mirrored with the picture: 0.2 becomes 0.8.
            sr->pivot.x = 1.0f - sr->pivot.x;
        }
    marker = made.object->Self();
    markers_.push_back(marker);
}

void TutorialController::DestroyMarkers() {
    for (const auto& m : markers_)
        if (eng::GameObject* g = m.Get()) eng::Destroy(g);
    markers_.clear();
    marker = {};
    handNotes_.clear();
}

namespace {
// The box stands at the top of the screen, under the score line, so that the judge line and the
// note it explains stay in sight below it.
constexpr float kTopMargin = 112.0f;  // canvas units, with room for the box's name plate

// Lifts all the bottom-anchored parts by the same amount, which keeps their layout. With a
// reference height of 960 and the highest top at 300, the lift is 960 - 112 - 300 = 548. Parts
// with another anchor stay where they are.
void RaiseBox(eng::GameObject& box) {
    eng::Canvas* canvas = box.GetComponentInChildren<eng::Canvas>(true);
    if (!canvas || !(canvas->referenceResolution.y > 0.0f)) return;
    // The parts of the box stand on the bottom edge: their highest top, and how far to lift them.
    float top = -1.0f;
    std::vector<eng::RectTransform*> parts;
    for (eng::GameObject* child : canvas->gameObject().children())
        if (auto* rect = child->GetComponent<eng::RectTransform>(); rect && rect->anchorMax.y == 0.0f) {
            parts.push_back(rect);
            // The top edge depends on the pivot: at y 20 and height 200 it is 220 for a pivot of
            // 0, but 120 for a pivot of 0.5.
            top = std::max(top, rect->anchoredPosition.y + (1.0f - rect->pivot.y) * rect->sizeDelta.y);
        }
    const float raise = canvas->referenceResolution.y - kTopMargin - top;
    // A box that already reaches the limit is not pulled down.
    if (parts.empty() || raise <= 0.0f) return;
    for (eng::RectTransform* rect : parts) rect->anchoredPosition.y += raise;
}
}  // namespace

void TutorialController::OpenBox(const std::string& textId, std::function<void()> done) {
    eng::InstantiateResult made = eng::Instantiate(kBox, nullptr);
    DialogueBox* dialog = made.object ? made.object->GetComponentInChildren<DialogueBox>(true) : nullptr;
    if (!dialog) {
        // Without its box the tutorial must not hold play.
        eng::LogError(std::string("The tutorial cannot show its box: ") +
                      (made.object ? "the template has no dialogue box" : made.error));
        if (made.object) eng::Destroy(made.object);
        // This runs inside the call, so a caller must have finished its pause and marker before
        // OpenBox; the callback then undoes them straight away.
        done();
        return;
    }
    RaiseBox(*made.object);
    box_ = made.object->Self();
    // The id has to be in place before Load, which is given an empty path.
    if (!textId.empty()) dialog->dialogTextId = textId;
    dialog->Load("", std::move(done));
}

// A closed box counts as none even while its object still exists, so Answer can go on to the
// notes.
DialogueBox* TutorialController::box() const {
    eng::GameObject* g = box_.Get();
    DialogueBox* d = g ? g->GetComponentInChildren<DialogueBox>(true) : nullptr;
    return d && !d->runner().closed() ? d : nullptr;
}

void TutorialController::Answer() {
    if (DialogueBox* d = box()) {
        d->Skip();
        return;
    }
    GameController* gc = Controller();
    if (!gc || gc->gameState() != GameState::PAUSE_TUTORIAL) return;
    // A copy, because touching a note can lead through OnTouchBox to DestroyMarkers, which clears
    // handNotes_ in the middle of the loop. The remaining notes are still tapped after the first
    // has resumed play.
    const std::vector<BoxBase::Link> notes = handNotes_;
    for (const BoxBase::Link& link : notes)
        if (BoxBase* note = link.Get(); note && !note->rules.isTouched) gc->TouchNote(*note);
}
