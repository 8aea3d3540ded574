#pragma once
// One note on screen: the note rules bound to a pooled note object. Each frame of play it
// hands the rules its world height and the lines of its note field; it draws itself through its
// renderers (head, body, end cap, and the held body of a long note) and tells the field when it
// reaches the judge line and when its top has left the screen.
#include <memory>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/render/sprite_renderer.h"
#include "play/notes/note_field.h"
#include "play/rules/note_rules.h"

using SpriteList = std::vector<std::shared_ptr<const eng::Sprite>>;

class BoxBase : public eng::Component, public NoteDrawing {
public:
    // A weak link to one note: the object, and the boxID it carried when linked.
    struct Link {
        eng::Ref<BoxBase> box;
        int boxID = 0;
        // Null once that object went back to its pool or carries another note.
        BoxBase* Get() const;
    };

    NoteRules rules;

    // Per lane, for the player's side and the opponent's.
    SpriteList iconSpriteList, iconSpriteListOpponent;
    SpriteList lineSpriteList, lineSpriteListOpponent;
    SpriteList lineEndSpriteList, lineEndSpriteListOpponent;

    // Set on the template; the last five only on a long note.
    eng::Ref<eng::SpriteRenderer> icon;
    eng::Ref<eng::GameObject> lineObj;       // the body
    eng::Ref<eng::GameObject> cloneLineObj;  // the body drawn while held
    eng::Ref<eng::SpriteRenderer> line, lineEnd, lineClone, lineCloneEnd;
    eng::Ref<eng::GameObject> scoreText;     // a number text the note may carry

    // Given once when the object is made.
    void setInfo(eng::Ref<NoteField> field, bool fromLongPool);
    NoteField* field() const { return field_.Get(); }
    bool fromLongPool() const { return fromLongPool_; }

    void initBox(int id, int num, float speed, eng::Vec3 position, int lane, int animIndex,
                 bool isOpponent, bool isShowNote);
    void setScaleBox(float lengthWorld);

    // The touch operations, at the note's current height.
    bool touchedBox();
    void longTouchedBox(float distance);
    void touchEnd();

    // The note spawned before and after this one: none once that object went back to its pool
    // or carries another note.
    BoxBase* previousBox() const;
    BoxBase* nextBox() const;
    void SetPreviousBox(BoxBase* box);
    void SetNextBox(BoxBase* box);
    void ClearLinks();

    float Y() const;  // world height of the note's start

    void Update() override;
    // The set-up's delayed part, run by the field at its first fixed step after the set-up
    // (plain state, not a routine, so a spawn takes nothing from the heap).
    void ResetTouchStateDue();

    // NoteDrawing
    void ShowHead(bool shown) override;
    void StartHeldBody() override;
    void ShrinkHeldBody(float length) override;
    void HideHeldBody() override;
    void ReturnToPool() override;
    void ReachedJudgeLine() override;

private:
    bool resetTouchStatePending_ = false;
    void ApplySprites();

    eng::Ref<NoteField> field_;
    bool fromLongPool_ = false;
    Link previous_, next_;
};
