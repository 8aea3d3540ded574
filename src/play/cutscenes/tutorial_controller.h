#pragma once
// The first song teaches a new player. It watches the notes on screen and the play's events and
// at four kinds of moment freezes play in the tutorial pause with a marker on the judge line:
// a hand over a player note let sink below the line (a tap on it plays on), and a dialogue box
// for the first opponent note at the line, the first player long note and the first miss or
// wrong tap (reading the box through plays on). It also keeps the tutorial's own switch for
// showing the opponent's notes: off until the first tap under a hand.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/base/event.h"
#include "engine/render/sprite_renderer.h"
#include "play/notes/box_base.h"

class DialogueBox;
class GameController;

class TutorialController : public eng::Component {
public:
    static constexpr const char* kHand = "tutorial-hand";
    static constexpr const char* kWarning = "tutorial-warning";
    static constexpr const char* kBox = "tutorial-opponent-note";
    static constexpr const char* kLongNoteText = "tutorial-long-note";
    static constexpr const char* kWrongTapText = "tutorial-wrong-tap";

    // The play it teaches, handed to it by the play that adds it; without one it teaches nothing.
    void Teach(GameController& play);

    eng::Ref<eng::GameObject> marker;  // the last marker placed
    bool opponentNoteShown = false;
    bool longNoteShown = false;
    bool wrongTapShown = false;

    // Whether opponent notes spawned now are shown.
    bool opponentNotesShown() const { return opponentNotesShown_; }
    // Every marker on screen (a tap or a closed box removes them all).
    const std::vector<eng::Ref<eng::GameObject>>& markers() const { return markers_; }
    // The box on screen; none once it has closed.
    DialogueBox* box() const;
    // For autoplay, what a player does: a tap on the box on screen, else on the notes under
    // the hands.
    void Answer();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnTouchBox(BoxBase* note);
    void OnMissOrWrongTap(BoxBase* note);

    // The line tests, with L the judge line's world height and h the note's.
    bool IsBoxOverLine(float h, float d) const;  // h <= L - d
    bool IsBoxTouchLine(float h) const;          // within OBOXT of L, inclusive

private:
    GameController* Controller() const;
    // A player note under a hand must still be tappable where it stands, or play would wait
    // for a tap that cannot come.
    bool CanStillBeTapped(const BoxBase& note) const;
    void PlaceMarker(const char* path, eng::Vec3 at);
    void DestroyMarkers();
    // Makes a box, gives it a text id (empty: its own text) and opens it; done runs when the
    // player has read it through.
    void OpenBox(const std::string& textId, std::function<void()> done);

    eng::Ref<GameController> play_;
    bool opponentNotesShown_ = false;
    std::vector<eng::Ref<eng::GameObject>> markers_;
    std::vector<BoxBase::Link> handNotes_;
    eng::Ref<eng::GameObject> box_;
    eng::Subscription touchSub_, missSub_;
};
