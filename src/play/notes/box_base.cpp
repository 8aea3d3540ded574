/*
 * Ties the note rules to a pooled note object. The field sets a note up through initBox and
 * setScaleBox; after that Update and the touch calls hand the rules the note's height and a fresh
 * NotePlay, and the rules answer through the drawing methods at the end. Those change the
 * renderers or emit the field's signals. Without a field, the touch calls and Update do nothing.
 */
#include "play/notes/box_base.h"

#include <algorithm>
#include <utility>

#include "core/game_constants.h"
#include "engine/time/routine.h"

namespace {

void Show(eng::Component* c, bool shown) {
    if (c) c->SetEnabled(shown);
}

void Show(eng::GameObject* g, bool shown) {
    if (g) g->SetActive(shown);
}

// Gives null for a lane outside the list, so a renderer set from it loses its sprite instead of
// keeping the one from an earlier use.
std::shared_ptr<const eng::Sprite> At(const SpriteList& list, int lane) {
    return lane >= 0 && lane < static_cast<int>(list.size()) ? list[static_cast<size_t>(lane)]
                                                             : nullptr;
}

// Tests the list's length alone: a lane whose entry is null still counts as present, which At
// cannot tell apart from a missing one.
bool Has(const SpriteList& list, int lane) {
    return lane >= 0 && lane < static_cast<int>(list.size());
}

}  // namespace

BoxBase* BoxBase::Link::Get() const {
    BoxBase* b = box.Get();
    // A pooled object is no longer that note, and a reused one is another note.
    if (!b || !b->gameObject().activeSelf() || b->rules.boxID != boxID) return nullptr;
    return b;
}

void BoxBase::setInfo(eng::Ref<NoteField> field, bool fromLongPool) {
    field_ = std::move(field);
    fromLongPool_ = fromLongPool;
}

void BoxBase::initBox(int id, int num, float speed, eng::Vec3 position, int lane, int animIndex,
                      bool isOpponent, bool isShowNote) {
    // The rules come first: ApplySprites below reads the side and lane from them.
    rules.initBox(id, num, speed, position, lane, animIndex, isOpponent, isShowNote);
    transform().SetLocalPosition(position);
    scoreText.Reset();
    // The object may have been another note before, and routines left from that use must not act
    // on this one.
    StopAllRoutines();
    // Set before the field is told, so that ResetTouchStateDue finds the reset pending whenever
    // the field calls it.
    resetTouchStatePending_ = true;
    if (NoteField* f = field()) f->ResetAtNextFixedStep(*this);
    ApplySprites();
    Show(icon.Get(), isShowNote);
    Show(line.Get(), isShowNote);
    Show(lineEnd.Get(), isShowNote);
}

void BoxBase::ApplySprites() {
    const bool op = rules.isOpponent;
    const int lane = rules.lane;
    const SpriteList& icons = op ? iconSpriteListOpponent : iconSpriteList;
    const SpriteList& lines = op ? lineSpriteListOpponent : lineSpriteList;
    const SpriteList& ends = op ? lineEndSpriteListOpponent : lineEndSpriteList;
    if (auto* r = icon.Get()) r->sprite = At(icons, lane);
    // The body and caps follow whether the lane has a body sprite, as the templates are made.
    if (Has(lineSpriteList, lane)) {
        if (auto* r = line.Get()) r->sprite = At(lines, lane);
        if (auto* r = lineClone.Get()) r->sprite = At(lines, lane);
        if (auto* r = lineEnd.Get()) r->sprite = At(ends, lane);
    }
    // The player's list decides whether the lane is drawn, while the sprite itself comes from the
    // note's own side.
    if (Has(lineEndSpriteList, lane))
        if (auto* r = lineCloneEnd.Get()) r->sprite = At(ends, lane);
}

void BoxBase::ResetTouchStateDue() {
    // Taking and clearing the flag in one step makes the reset run once per initBox, however often
    // this is called.
    if (std::exchange(resetTouchStatePending_, false)) rules.ResetTouchStateLater(*this);
}

void BoxBase::setScaleBox(float lengthWorld) {
    rules.setScaleBox(lengthWorld);
    if (NoteRules::IsLongNote(lengthWorld)) {
        if (eng::GameObject* body = lineObj.Get()) {
            body->SetActive(true);
            body->transform().SetLocalScale({1.0f, lengthWorld, 0.0f});
        }
        // The cap's scale undoes the body's stretch: at length 4 the body's y scale is 4 and the
        // cap's -0.25, a product of -1 at every length. IsLongNote must therefore refuse a length
        // of 0.
        if (auto* end = lineEnd.Get()) end->transform().SetLocalScale({1.0f, -1.0f / lengthWorld, 0.0f});
    } else {
        // A short note is scaled as a whole object; the long branch scales the body and cap and
        // leaves the object's own scale alone.
        const float s = GameConstants::DBSIZE;
        transform().SetLocalScale({s, s, 0.0f});
    }
}

float BoxBase::Y() const { return transform().position().y; }

bool BoxBase::touchedBox() {
    NoteField* f = field();
    // Without a field there is no play to judge against, so the touch counts as not taken.
    if (!f) return false;
    NotePlay play = f->MakePlay();
    return rules.touchedBox(Y(), play, *this);
}

void BoxBase::longTouchedBox(float distance) {
    NoteField* f = field();
    if (!f) return;
    NotePlay play = f->MakePlay();
    rules.longTouchedBox(distance, Y(), play, *this);
}

void BoxBase::touchEnd() {
    NoteField* f = field();
    if (!f) return;
    NotePlay play = f->MakePlay();
    rules.touchEnd(play, *this);
}

BoxBase* BoxBase::previousBox() const { return previous_.Get(); }
BoxBase* BoxBase::nextBox() const { return next_.Get(); }

void BoxBase::SetPreviousBox(BoxBase* box) {
    // Stores the neighbour's boxID as it is now; Link::Get compares it later, so linking must
    // follow the neighbour's own initBox.
    previous_ = box ? Link{box->Self<BoxBase>(), box->rules.boxID} : Link{};
}

void BoxBase::SetNextBox(BoxBase* box) {
    next_ = box ? Link{box->Self<BoxBase>(), box->rules.boxID} : Link{};
}

void BoxBase::ClearLinks() {
    previous_ = {};
    next_ = {};
}

void BoxBase::Update() {
    NoteField* f = field();
    // A failed note gets no further rule updates from here.
    if (!f || rules.isBoxTouchFail) return;
    NotePlay play = f->MakePlay();
    if (!play.playing) return;
    rules.Update(Y(), f->EntryLineY(), f->MissLineY(), play, *this);
}

void BoxBase::ShowHead(bool shown) { Show(icon.Get(), shown); }

void BoxBase::StartHeldBody() {
    eng::GameObject* body = lineObj.Get();
    eng::GameObject* held = cloneLineObj.Get();
    if (body) body->SetActive(false);
    if (!held) return;
    // A note that is not to be shown keeps its held body off too, though the position and scale
    // are still copied.
    held->SetActive(rules.isShowNote);
    if (body) {
        // The held body takes over exactly where the normal one stood, so the change is not seen
        // as a jump.
        held->transform().SetPosition(body->transform().position());
        held->transform().SetLocalScale(body->transform().localScale());
    }
    // The held cap starts from the normal cap's scale, until ShrinkHeldBody works it out from the
    // remaining length.
    if (auto* cap = lineCloneEnd.Get())
        if (auto* end = lineEnd.Get()) cap->transform().SetLocalScale(end->transform().localScale());
}

void BoxBase::ShrinkHeldBody(float length) {
    eng::GameObject* held = cloneLineObj.Get();
    NoteField* f = field();
    if (!held || !f) return;
    eng::Vec3 p = held->transform().position();
    // The start stays on the judge line while the y scale falls to the remaining length, so the
    // body shortens towards the line.
    p.y = f->JudgeLineY();
    held->transform().SetPosition(p);
    eng::Vec3 s = held->transform().localScale();
    held->transform().SetLocalScale({s.x, length, 1.0f});
    // At length 0 the division is skipped and the cap keeps its last scale.
    if (length != 0.0f)
        if (auto* cap = lineCloneEnd.Get()) cap->transform().SetLocalScale({1.0f, -1.0f / length, 0.0f});
}

void BoxBase::HideHeldBody() { Show(cloneLineObj.Get(), false); }

void BoxBase::ReturnToPool() {
    // Made inactive before the signal goes out, so links to this note already give null while the
    // listeners run.
    gameObject().SetActive(false);
    if (NoteField* f = field()) f->onNoteLeft.Emit(*this);
}

void BoxBase::ReachedJudgeLine() {
    if (NoteField* f = field()) f->onNoteAtLine.Emit(*this);
}
