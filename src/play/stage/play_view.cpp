/*
 * Puts the visible layer over a running play: backdrop, lane strips, receptors, health bar,
 * judgement popup and failure panel. AttachPlayView creates the view from its template, wraps the
 * controller's note and tap-area prefabs so that new objects come out dressed, and links the
 * parts. From then on the view mostly polls: each LateUpdate copies the controller's current state
 * into sprites, images and texts, and only note events are pushed to it, for the popup. The view
 * also tells LaneKeys where on the screen a lane's key press belongs.
 */
#include "play/stage/play_view.h"

#include <algorithm>
#include <cmath>

#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/string_utils.h"
#include "engine/input/input.h"
#include "play/notes/lane_keys.h"
#include "engine/object/scene.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/ui/binding.h"
#include "engine/ui/rect_transform.h"
#include "engine/time/time.h"
#include "play/notes/box_base.h"
#include "play/session/play_failure.h"
#include "play/session/game_controller.h"
#include "play/hud/game_ui.h"
#include "play/hud/health_bar.h"
#include "play/stage/play_art.h"
#include "play/session/play_scene.h"
#include "play/rules/int_math.h"
#include "play/notes/text_score_bonus_effect.h"
#include "play/notes/touch_effect.h"

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

// Draw order of the world: backdrop, lane strips, then the tap area and notes in their look's
// order.
enum Order { kBackdrop = -100, kStrip = -50 };

// A lane's strip is as wide as the lanes are apart, so that they meet; it rises from just
// under the receptors to above the screen's top.
constexpr float kLaneWidth = 1.6f;
// With the tap area at height -3 a strip's foot is at -3.85 and its top, 11 higher, at 7.15.
constexpr float kStripBelowLine = 0.85f;
constexpr float kStripHeight = 11.0f;
// Half a lane: a finger further than this from every lane lights none.
constexpr float kLaneReach = 0.8f;

eng::SpriteRenderer* Sprite(eng::GameObject* g, const PlayArt::SpritePtr& s, Vec2 size, int order,
                            Color color = {1, 1, 1, 1}) {
    auto* sr = g->AddComponent<eng::SpriteRenderer>();
    sr->sprite = s;
    sr->size = size;
    sr->sortingOrder = order;
    sr->color = color;
    return sr;
}

// The scene's own note and tap-area templates, dressed in a look.
eng::Prefab Dressed(eng::Prefab make, const NoteLook& look, bool isLong) {
    // The look is captured by value, so the prefab does not depend on the view staying alive, and
    // later changes to the view's look do not reach it. An object without a BoxBase is returned
    // undressed, and an empty prefab yields null.
    return [make, look, isLong](eng::GameObject* parent) -> eng::GameObject* {
        eng::GameObject* g = make ? make(parent) : nullptr;
        if (BoxBase* box = g ? g->GetComponent<BoxBase>() : nullptr) look.Dress(*box, isLong);
        return g;
    };
}

eng::Prefab DressedTapArea(eng::Prefab make, const NoteLook& look) {
    return [make, look](eng::GameObject* parent) -> eng::GameObject* {
        eng::GameObject* tap = make ? make(parent) : nullptr;
        // Dresses the tap area as a whole, with the look again copied into the closure.
        if (tap) look.DressTapArea(*tap);
        return tap;
    };
}

}  // namespace

// ---- The view ----

void PlayView::Start() {
    // Outside play a lane key is only a key: it presses nothing at the judge line, where the
    // result's buttons sit, and the arrows move the focus of the screen shown.
    LaneKeys::SetAnchorProvider([self = Self<PlayView>()](int lane) -> std::optional<Vec2> {
        // The view and its controller are looked up anew for each key press, so a call after
        // either is gone gets no position instead of a dangling pointer.
        const PlayView* v = self.Get();
        const GameController* gc = v ? v->controller.Get() : nullptr;
        if (!gc || !gc->TakesLaneKeys()) return std::nullopt;
        return v->LaneAnchorOnScreen(lane);
    });
}

void PlayView::OnDestroy() {
    // The provider is registered with LaneKeys, not held by the view, so it has to be taken back
    // when the view goes.
    LaneKeys::ClearAnchorProvider();
}

std::optional<Vec2> PlayView::LaneAnchorOnScreen(int lane) const {
    GameController* gc = controller.Get();
    // Rejecting lanes out of range here is what makes the casts to size_t below valid for a
    // negative number.
    if (!gc || lane < 0 || lane >= kLanes) return std::nullopt;
    eng::Camera* cam = gc->mainCamera.Get();
    eng::GameObject* tap = gc->tTapArea.Get();
    if (!cam || !tap) return std::nullopt;
    // The height comes from the tap area in both cases below; only x depends on the lane. A child
    // named "lane" is preferred, the controller's default position is the substitute, and with
    // neither the lane has no anchor.
    Vec3 at{0, tap->transform().position().y, 0};
    const auto& kids = tap->children();
    if (static_cast<size_t>(lane) < kids.size() &&
        kids[static_cast<size_t>(lane)]->name() == "lane")
        at.x = kids[static_cast<size_t>(lane)]->transform().position().x;
    else if (static_cast<size_t>(lane) < gc->defaulBoxPos.size() && gc->defaulBoxPos[lane])
        at.x = gc->defaulBoxPos[lane]->transform().position().x;
    else
        return std::nullopt;
    return cam->WorldToScreenPoint(at);
}

void PlayView::LateUpdate() {
    // The steps below use the controller without checking it again, so they must not run when it
    // is gone.
    if (!controller) return;
    FitBackdrop();
    SyncHealth();
    SyncPopup();
    SyncLanes();
    SyncResult();
}

void PlayView::FitBackdrop() {
    eng::SpriteRenderer* b = backdrop.Get();
    eng::Camera* cam = controller->mainCamera.Get();
    if (!b || !cam) return;
    // orthographicSize is half the visible height. At size 5 and aspect 0.5 the view is 10 high
    // and 5 wide, and the backdrop becomes 10.5 by 5.5; the extra half unit keeps its edges out of
    // sight.
    const float h = cam->orthographicSize * 2.0f;
    b->size = {h * cam->aspect() + 0.5f, h + 0.5f};
}

void PlayView::SyncHealth() {
    HealthBar* bar = controller->healthBar.Get();
    if (!bar) return;
    if (eng::Image* fill = healthFill.Get()) fill->fillAmount = bar->fillAmount;
    // The slider runs against the anchor: a value of 0.3 puts the knob at 0.7 of the bar's width.
    // Both anchors get the same x, so the knob moves without stretching.
    if (eng::RectTransform* knob = healthKnob.Get())
        knob->anchorMin.x = knob->anchorMax.x = eng::Clamp01(1.0f - bar->iconSliderValue);
    // The text is rebuilt only when the health value has changed since it was last shown, not on
    // every frame.
    if (eng::Text* t = healthText.Get(); t && bar->health() != shownHealth_) {
        shownHealth_ = bar->health();
        t->text = bar->txtHealth.empty() ? StringUtils::ToText(bar->health()) : bar->txtHealth;
    }
    // Without its picture (a stage that failed to load) an icon would fill its box white.
    for (const eng::Ref<eng::Image>* icon : {&opIcon, &myIcon})
        if (eng::Image* i = icon->Get(); i && i->enabled() != (i->sprite != nullptr)) i->SetEnabled(i->sprite != nullptr);
}

void PlayView::SyncPopup() {
    eng::GameObject* root = popup.Get();
    TextScoreBonusEffect* fx = controller->judging.textScoreBonusEffect.Get();
    if (!root) return;
    // Connects on the first frame that has a popup, and again whenever the connection is no longer
    // active. A hit counts for the popup rules only when it was judged.
    if (!notes_.Active())
        notes_ = controller->field().onNote.Connect([this](const NoteEvent& e) {
            if (e.kind == NoteEvent::Kind::Miss) popupRules_.Miss();
            if (e.kind == NoteEvent::Kind::Hit && e.judged) popupRules_.JudgedHit();
        });
    ShownJudgement shown;
    eng::GameObject* word = fx ? fx->ShownWord() : nullptr;
    if (word) {
        // The state is read back from which word object is showing; one that is none of the three
        // compared counts as BAD.
        shown.state = word == fx->gTextPerfect.Get() ? HitState::PERFECT
                      : word == fx->gTextGood.Get()  ? HitState::GOOD
                      : word == fx->gTextCool.Get()  ? HitState::COOL
                                                     : HitState::BAD;
        shown.alpha = fx->mainTextColor.a;
        shown.combo = fx->mainTextValue;
        if (eng::GameObject* mt = fx->mainText.Get()) {
            const Vec3 s = mt->transform().localScale();
            shown.scaled = true;
            shown.scaleX = s.x;
            shown.scaleY = s.y;
        }
    }
    // Runs on frames without a word too, with null in its place, so that the rules see time pass
    // and can decide when the popup goes.
    const JudgementPopup p = popupRules_.Step(eng::Time::deltaTime(), word ? &shown : nullptr);
    root->SetActive(p.shown);
    if (!p.shown) return;
    if (eng::Text* t = judgementText.Get()) {
        eng::ui::SetText(judgementText, p.word);
        t->color = {p.wordColour.r, p.wordColour.g, p.wordColour.b, p.wordColour.a};
    }
    if (eng::Text* t = comboText.Get()) {
        eng::ui::SetText(comboText, p.combo);
        // Without a colour or a scale from the rules, the text and the root keep what they were
        // last given.
        if (p.comboColoured) t->color = {p.comboColour.r, p.comboColour.g, p.comboColour.b, p.comboColour.a};
    }
    if (p.scaled) root->transform().SetLocalScale({p.scaleX, p.scaleY, 1});
}

const NoteLook& PlayView::look() const {
    // A tap area that carries its own look overrides the default for the receptors, the strips and
    // the lane colours alike.
    const NoteLookData* own = tapLook_.Get();
    return own ? own->look : defaultLook;
}

void PlayView::FindLaneParts(eng::GameObject& tap) {
    // A theme's tap area comes in its own look; dressed once, when it first shows.
    NoteLookData* own = tap.GetComponent<NoteLookData>();
    // Has to be set before look() is called below, which reads it; otherwise the new tap area
    // would be dressed in the previous one's look.
    tapLook_ = own ? own->Self<NoteLookData>() : eng::Ref<NoteLookData>();
    look().DressTapArea(tap);
    const float bottom = tap.transform().position().y - kStripBelowLine;
    for (int lane = 0; lane < kLanes; ++lane)
        if (eng::SpriteRenderer* strip = laneStrips[static_cast<size_t>(lane)].Get()) {
            strip->color = look().LaneColour(lane);
            // The lane colour brings its own alpha, so the strip's faint 0.2 is set after it.
            strip->color.a = 0.2f;
            eng::Transform& t = strip->gameObject().transform();
            // Only the height follows the tap area; x stays where AttachPlayView put the strip.
            t.SetPosition({t.position().x, bottom, 0});
        }
    const auto& kids = tap.children();
    // SyncLanes compares the tap area and its child count with these to decide whether this lookup
    // must run again.
    lanesOf_ = tap.Self();
    lanesChildren_ = kids.size();
    laneCount_ = static_cast<int>(std::min(kids.size(), static_cast<size_t>(kLanes)));
    for (int lane = 0; lane < kLanes; ++lane) {
        LanePart& part = lanes_[static_cast<size_t>(lane)];
        // Cleared even for lanes past the last child, so that no reference to an earlier tap
        // area's parts survives. With 3 children only lanes 0 to 2 are filled.
        part = {};
        if (lane >= laneCount_) continue;
        eng::GameObject* anchor = kids[static_cast<size_t>(lane)];
        part.anchor = anchor->Self();
        if (auto* effect = anchor->GetComponent<LaneTouchEffect>())
            part.effect = effect->Self<LaneTouchEffect>();
        // The effect, the glow and the receptor are each optional; SyncLanes checks every one
        // before using it.
        if (eng::GameObject* g = anchor->FindChild("glow"))
            if (auto* sr = g->GetComponent<eng::SpriteRenderer>())
                part.glow = sr->Self<eng::SpriteRenderer>();
        if (auto* receptor = anchor->GetComponent<eng::SpriteRenderer>())
            part.receptor = receptor->Self<eng::SpriteRenderer>();
    }
}

void PlayView::SyncLanes() {
    GameController* gc = controller.Get();
    eng::GameObject* tap = gc->tTapArea.Get();
    eng::Camera* cam = gc->mainCamera.Get();
    if (!tap || !cam) return;
    // Looked up again only for a new tap area, or when lanes were added to one (the controller
    // makes lane effects under a tap area that has none).
    if (tap != lanesOf_.Get() || tap->children().size() != lanesChildren_) FindLaneParts(*tap);
    // Lanes with a finger on them, wherever the finger is along the lane.
    std::array<bool, kLanes> pressed{};
    // All fingers are checked, so several lanes can be pressed at once. A finger that lifted or
    // was cancelled this frame no longer counts.
    for (int i = 0; i < eng::Input::touchCount(); ++i) {
        const eng::Touch touch = eng::Input::GetTouch(i);
        if (touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Cancelled)
            continue;
        // Only x matters. With lanes at 0 and 1.6, a finger at 0.7 is within 0.8 of the first and
        // 0.9 from the second, so it presses just the first.
        const float x = cam->ScreenToWorldPoint(touch.position).x;
        for (int lane = 0; lane < laneCount_; ++lane)
            if (eng::GameObject* anchor = lanes_[static_cast<size_t>(lane)].anchor.Get())
                if (std::fabs(anchor->transform().position().x - x) < kLaneReach)
                    pressed[lane] = true;
    }
    // Unscaled time lets the flash fade at the same pace whatever the game's time scale is.
    const float dt = eng::Time::unscaledDeltaTime();
    for (int lane = 0; lane < laneCount_; ++lane) {
        const LanePart& part = lanes_[static_cast<size_t>(lane)];
        eng::GameObject* anchor = part.anchor.Get();
        if (!anchor) continue;
        LaneTouchEffect* effect = part.effect.Get();
        // A hit flashes the lane; a held long note keeps it lit.
        if (effect && effect->playCount != lanePlays_[lane]) {
            // Comparing counts catches a hit that happened at any moment since the last frame;
            // several hits within one frame give a single flash.
            lanePlays_[lane] = effect->playCount;
            laneFlash_[lane] = 1.0f;
        }
        // At 5 per second a flash is gone after 0.2 seconds, and the floor of 0 keeps the alpha
        // from going negative.
        laneFlash_[lane] = std::max(0.0f, laneFlash_[lane] - dt * 5.0f);
        float glow = laneFlash_[lane];
        // A held note sets a floor of 0.8 instead of adding to the flash, so a fresh hit still
        // starts brighter. When the hold ends the glow drops to whatever is left of the flash.
        if (effect && effect->isLoop && effect->playing) glow = std::max(glow, 0.8f);
        if (eng::SpriteRenderer* sr = part.glow.Get()) sr->color.a = glow;
        if (eng::SpriteRenderer* receptor = part.receptor.Get()) {
            // At k = 0 the receptor is plain white; at k = 1 each channel is 0.6 plus 0.6 of the
            // lane's colour, so a channel of 0.5 gives 0.9.
            const float k = pressed[lane] ? 1.0f : 0.0f;
            const Color lc = look().LaneColour(lane);
            receptor->color = {eng::Lerp(1.0f, 0.6f + lc.r * 0.6f, k),
                               eng::Lerp(1.0f, 0.6f + lc.g * 0.6f, k),
                               eng::Lerp(1.0f, 0.6f + lc.b * 0.6f, k), 1};
            // Written every frame in both cases, so the receptor returns to full size as soon as
            // the finger leaves. The scale sits on the anchor and so also shrinks the glow below
            // it.
            anchor->transform().SetLocalScale(pressed[lane] ? Vec3{0.92f, 0.92f, 1}
                                                            : Vec3{1, 1, 1});
        }
    }
}

void PlayView::SyncResult() {
    eng::GameObject* panel = resultPanel.Get();
    if (!panel) return;
    // Asked afresh each frame: the panel is up exactly while a failure is reported, and is hidden
    // again otherwise.
    if (const std::optional<std::string> failure = SongPlayFailure(controller.Get())) {
        panel->SetActive(true);
        eng::ui::SetText(resultText, SongFailureMessage(*failure));
        return;
    }
    panel->SetActive(false);
}

// ---- Building the view ----

void AttachPlayView(GameController& play) {
    // Needs a controller whose prefabs, camera and default lane positions are already in place,
    // since they are read and wrapped here. Call it once per controller: a second call would wrap
    // the prefabs again and add another backdrop and set of strips.
    GameController* gc = &play;
    const PlayArt& art = PlayArt::Get();
    PlayView* view = eng::ui::InstantiateBinding<PlayView>("ui/play-view", nullptr);
    // Without the template the controller is left untouched and play goes on without this view.
    if (!view) return;
    view->controller = gc->Self<GameController>();
    std::string why;
    // The look must be loaded before the prefabs are wrapped below, because each wrapper takes its
    // own copy. A failure is logged and the view is still built.
    if (!NoteLook::OfTheme(kDefaultNoteTheme, &view->defaultLook, &why))
        eng::LogError("The notes have no look: " + why);
    gc->boxSquarePrefab = Dressed(gc->boxSquarePrefab, view->defaultLook, false);
    gc->boxSquareLongPrefab = Dressed(gc->boxSquareLongPrefab, view->defaultLook, true);
    gc->gDefaultTapArea = DressedTapArea(gc->gDefaultTapArea, view->defaultLook);

    // The backdrop goes with the camera; the lane strips stand under the lane anchors.
    if (eng::Camera* cam = gc->mainCamera.Get()) {
        // As a child of the camera the backdrop moves with it. The size given here is provisional;
        // FitBackdrop replaces it every frame.
        eng::GameObject* b = eng::CreateObject("Backdrop", &cam->gameObject());
        b->transform().SetLocalPosition({0, 0, 10});
        view->backdrop = Sprite(b, art.backdrop, {8, 12}, kBackdrop)->Self<eng::SpriteRenderer>();
    }
    eng::GameObject* strips = view->laneStripsRoot.Get();
    // Bounded by both the view's lanes and the controller's positions; a position that is unset
    // leaves its lane without a strip.
    for (int lane = 0; lane < PlayView::kLanes && lane < static_cast<int>(gc->defaulBoxPos.size());
         ++lane) {
        eng::GameObject* anchor = gc->defaulBoxPos[static_cast<size_t>(lane)].Get();
        if (!anchor) continue;
        eng::GameObject* s = eng::CreateObject("strip", strips);
        // Height 0 is a placeholder until FindLaneParts knows the tap area and sets the strip's
        // foot.
        s->transform().SetPosition({anchor->transform().position().x, 0, 0});
        eng::SpriteRenderer* sr = Sprite(s, art.laneStrip, {kLaneWidth, kStripHeight}, kStrip);
        sr->pivot = {0.5f, 0};  // placed by its foot under the receptors
        view->laneStrips[static_cast<size_t>(lane)] = sr->Self<eng::SpriteRenderer>();
    }

    // The singers' icons ride the knob, each on its own side of the bar; the bar picks their
    // pictures (a losing singer shows its lost face).
    if (HealthBar* health = gc->healthBar.Get()) {
        health->opIcon = view->opIcon;
        health->myIcon = view->myIcon;
    } else {
        // With no health bar there is nothing to choose the pictures, so the icons are switched
        // off.
        for (const eng::Ref<eng::Image>* icon : {&view->opIcon, &view->myIcon})
            if (eng::Image* i = icon->Get()) i->gameObject().SetActive(false);
    }
    // Shown with the rest of the play HUD: not over a cut-scene or the result.
    if (GameUI* ui = gc->gameUI.Get()) ui->listStartGame.push_back(view->healthFrame);
}

void RegisterPlayViewReaders() {
    // Ties the names used in the template to the view's fields. controller, backdrop and
    // laneStrips are not among them because AttachPlayView fills those in code.
    eng::ui::RegisterBinding<PlayView>(
        "PlayView", {{"laneStripsRoot", &PlayView::laneStripsRoot}, {"healthFrame", &PlayView::healthFrame},
                     {"healthFill", &PlayView::healthFill}, {"healthKnob", &PlayView::healthKnob},
                     {"opIcon", &PlayView::opIcon}, {"myIcon", &PlayView::myIcon},
                     {"healthText", &PlayView::healthText}, {"popup", &PlayView::popup},
                     {"judgementText", &PlayView::judgementText}, {"comboText", &PlayView::comboText},
                     {"resultPanel", &PlayView::resultPanel}, {"resultText", &PlayView::resultText}});
}

void RegisterPlaySceneWithView() {
    // Both sets of readers go in before the scene is registered, since building the scene
    // instantiates the "PlayView" binding.
    RegisterPlayReaders();
    RegisterPlayViewReaders();
    eng::SceneManager::RegisterScene(kPlaySceneName, [](eng::Scene&) {
        // BuildPlayScene runs first and hands over the finished controller, which AttachPlayView
        // then dresses.
        AttachPlayView(BuildPlayScene());
    });
}
