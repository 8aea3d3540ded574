#pragma once
// What the play screen shows, attached to the play scene from outside its rules: the tap area
// and the notes dressed in their note theme's look (the default theme's for the scene's own),
// the backdrop and lane strips, and the HUD of the template "ui/play-view" with the judgement
// popup, the health bar and the message of a song that cannot be played (the score line and the
// end screens are the GameUI's). It also tells the lane keys where the lanes' anchors are on the
// screen.
//
//   eng::SceneManager::RegisterScene(kPlaySceneName, [](eng::Scene&) {
//       AttachPlayView(BuildPlayScene());
//   });  // what RegisterPlaySceneWithView does
#include <array>
#include <optional>
#include <string>

#include "engine/object/signal.h"
#include "engine/object/game_object.h"
#include "engine/base/math.h"
#include "engine/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "play/notes/note_look.h"
#include "play/stage/play_view_rules.h"

class GameController;
class LaneTouchEffect;

class PlayView : public eng::Component {
public:
    static constexpr int kLanes = 4;

    eng::Ref<GameController> controller;
    eng::Ref<eng::SpriteRenderer> backdrop;
    // The template's parts.
    eng::Ref<eng::GameObject> laneStripsRoot;
    eng::Ref<eng::GameObject> healthFrame;
    eng::Ref<eng::Image> healthFill;     // the opponent's part, filled from the left
    eng::Ref<eng::RectTransform> healthKnob;
    eng::Ref<eng::Image> opIcon, myIcon;  // riding the knob; the health bar picks their pictures
    eng::Ref<eng::Text> healthText;
    eng::Ref<eng::GameObject> popup;     // the judgement word and the combo, popping
    eng::Ref<eng::Text> judgementText;
    eng::Ref<eng::Text> comboText;
    eng::Ref<eng::GameObject> resultPanel;
    eng::Ref<eng::Text> resultText;
    std::array<eng::Ref<eng::SpriteRenderer>, kLanes> laneStrips;
    // The default note theme's look, for a tap area that brings none of its own.
    NoteLook defaultLook;
    // The look of the tap area on the screen.
    const NoteLook& look() const;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The lane's anchor on the judge line, in screen pixels; none before the tap area exists.
    std::optional<eng::Vec2> LaneAnchorOnScreen(int lane) const;

private:
    // The parts of one lane of the tap area the view reads and colours each frame.
    struct LanePart {
        eng::Ref<eng::GameObject> anchor;
        eng::Ref<LaneTouchEffect> effect;
        eng::Ref<eng::SpriteRenderer> glow, receptor;
    };
    void FindLaneParts(eng::GameObject& tap);
    void FitBackdrop();
    void SyncHealth();
    void SyncPopup();
    void SyncLanes();
    void SyncResult();

    int shownHealth_ = -1;
    eng::Subscription notes_;
    JudgementPopupRules popupRules_;
    std::array<int, kLanes> lanePlays_{};
    std::array<float, kLanes> laneFlash_{};
    // Found once per tap area; lanes_[0, laneCount_) are its first children.
    eng::Ref<eng::GameObject> lanesOf_;
    size_t lanesChildren_ = 0;
    int laneCount_ = 0;
    std::array<LanePart, kLanes> lanes_;
    eng::Ref<NoteLookData> tapLook_;
};

// Adds the view to the play scene just built by BuildPlayScene (same frame, before it starts).
void AttachPlayView(GameController& gc);
// The template reader of the view ("PlayView").
void RegisterPlayViewReaders();
// Registers "Game" as BuildPlayScene followed by AttachPlayView, with the readers of both.
void RegisterPlaySceneWithView();
