/*
 * Creates the play HUD as a tree of objects under one canvas. BuildPlayHud runs the part builders
 * in turn; they hang their objects under a given parent and store references in the GameUI, so
 * that pieces built inactive, such as the countdown and the result layer, can be shown later.
 * Control flows back through click handlers: those of the result screen and the pause panel's
 * operations hold a reference to the controller, look it up when they run and do nothing if it is
 * gone. A picture that the content lacks gives way to a plain colour or a text, or is left out.
 */
#include "play/play_hud.h"

#include <functional>
#include <memory>
#include <string>

#include "catalogue/level_controller.h"
#include "engine/platform/adverts.h"
#include "engine/ui/binding.h"
#include "engine/ui/ui_art.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "play/boost_item.h"
#include "play/game_controller.h"
#include "play/game_ui.h"
#include "play/hud/pause_panel.h"
#include "play/vexo_game_result.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using eng::ui::Box;

using SpritePtr = std::shared_ptr<const eng::Sprite>;

// Channels run from 0 to 1 as red, green, blue, alpha: the 0.72 here leaves 28 % of the stage
// showing through a layer.
constexpr Color kDim{0.02f, 0.01f, 0.06f, 0.72f};
constexpr Color kPanel{0.13f, 0.1f, 0.26f, 0.96f};
constexpr Color kGold{1.0f, 0.85f, 0.35f, 1};
constexpr Color kRim{0.05f, 0.03f, 0.12f, 0.95f};

// A picture of the built content, with its slice borders when it has them; null (drawn as a
// plain shape) when the content lacks it.
SpritePtr Pic(const std::string& path) {
    // The text is dropped because a missing picture is no error here: the callers test for null
    // and choose their own fallback.
    std::string ignored;
    return eng::ui::UiPicture(path, &ignored);
}

// A sliced picture, or the plain colour without it.
eng::Image* Sliced(GameObject* g, const SpritePtr& sprite, Color plain) {
    // White leaves the sprite's own colours unchanged; the plain colour would tint it, so it is
    // used only when there is no sprite.
    return eng::ui::AddImage(g, sprite ? Color{1, 1, 1, 1} : plain, sprite, eng::ui::kUiArtScale);
}

// The one anchor serves as minimum, maximum and pivot, so the position is the offset of the box's
// matching corner or edge from the parent's. With anchor {1, 1} and position {-8, -8}, the box's
// top right corner lies 8 units inside the parent's top right corner.
Box Anchored(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, anchor, position, size}; }

eng::Text* Words(GameObject* parent, const char* name, std::string text, int size, const Box& box,
                 Color color = {1, 1, 1, 1}, eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
    GameObject* g = eng::ui::Element(parent, name, box);
    auto* t = g->AddComponent<eng::Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->bold = true;
    t->outline = 2;
    t->outlineColor = kRim;
    return t;
}

eng::Image* Picture(GameObject* parent, const char* name, const SpritePtr& sprite, const Box& box,
                    Color plain = {1, 1, 1, 1}) {
    GameObject* g = eng::ui::Element(parent, name, box);
    auto* img = g->AddComponent<eng::Image>();
    img->sprite = sprite;
    img->color = sprite ? Color{1, 1, 1, 1} : plain;
    return img;
}

// A card behind a screen's contents.
GameObject* Card(GameObject* parent, const char* name, const Box& box) {
    GameObject* g = eng::ui::Element(parent, name, box);
    eng::ui::AddStyled(g, eng::ui::DefaultStyle().panelSprite, kPanel);
    return g;
}

// A full-screen layer that dims the play and takes every pointer on it.
GameObject* Layer(GameObject* parent, const char* name) {
    GameObject* g = eng::ui::Element(parent, name, Box::Fill());
    eng::ui::AddImage(g, kDim)->raycastTarget = true;
    g->SetActive(false);
    return g;
}

eng::Button* Button(GameObject* parent, const char* name, std::string label, const Box& box,
                    int fontSize = 24) {
    // The button is made without a text of its own so that the label added below can carry the
    // bold face and dark outline; an empty label adds no text object.
    eng::Button* b = eng::ui::MakeButton(parent, name, "", box);
    if (!label.empty()) {
        eng::Text* t = eng::ui::AddLabel(&b->gameObject(), std::move(label), fontSize, {1, 1, 1, 1});
        t->bold = true;
        t->outline = 2;
        t->outlineColor = kRim;
    }
    return b;
}

// A button with an icon on its left and a word beside it.
eng::Button* IconButton(GameObject* parent, const char* name, const SpritePtr& icon,
                        std::string label, const Box& box, int fontSize = 22) {
    eng::Button* b = eng::ui::MakeButton(parent, name, "", box);
    // The icon is a square of 62 % of the button's height, and the label's box gives up room for
    // it on the left. For the 168 × 60 skip button the side is 37.2: the label is 45.2 narrower
    // and its centre moves right by 22.6, so it spans from 45.2 to the button's right edge.
    // Without an icon the label is centred on the whole button.
    const float side = box.size.y * 0.62f;
    if (icon)
        Picture(&b->gameObject(), "Icon", icon,
                {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 2}, {side, side}});
    Words(&b->gameObject(), "Label", std::move(label), fontSize,
          {{0, 0}, {1, 1}, {0.5f, 0.5f}, {icon ? side * 0.5f + 4 : 0, 2}, {icon ? -side - 8 : 0, 0}});
    return b;
}

// A click handler that calls the controller while it exists.
std::function<void()> OnController(GameController& gc, void (GameController::*op)()) {
    // The handler keeps a reference instead of the address of gc, so a click after the controller
    // is destroyed finds null and does nothing.
    return [ref = gc.Self<GameController>(), op] {
        if (GameController* c = ref.Get()) (c->*op)();
    };
}

// ---- The parts ----

void ScoreLine(GameObject* hud, GameUI& ui) {
    // The anchors stretch across the top, so the width is the parent's less 96. On a 540-wide
    // canvas the frame runs from 8 to 452, and the pause button from 460 to 532: widening either
    // one means narrowing the other.
    GameObject* frame = eng::ui::Element(hud, "ScoreFrame", {{0, 1}, {1, 1}, {0, 1}, {8, -8}, {-96, 66}});
    Sliced(frame, Pic("Art/hud/score-frame"), {0.03f, 0.02f, 0.1f, 0.6f});
    eng::Text* t = Words(frame, "textInfo", "", 17, Box::Fill(6));
    // Names from the catalogue or the backend are shown exactly as written.
    t->richText = false;
    ui.textInfo = t->Self<eng::Text>();
    ui.listStartGame.push_back(frame->Self());
}

void PauseButton(GameObject* hud, GameUI& ui) {
    eng::Button* b = eng::ui::MakeButton(hud, "PauseButton", "", Anchored({1, 1}, {-8, -8}, {72, 66}));
    if (SpritePtr icon = Pic("Art/ui/pause"))
        Picture(&b->gameObject(), "Icon", icon, Box::Centre({0, 2}, {44, 44}));
    else
        eng::ui::AddLabel(&b->gameObject(), "II", 28, {1, 1, 1, 1})->bold = true;
    // The handler uses ui directly, which relies on the button hanging under the same root object
    // that carries the GameUI.
    b->onClick.Connect(ui, [&ui] { ui.OnPauseButtonClick(); });
    ui.listStartGame.push_back(b->gameObject().Self());
}

void Countdown(GameObject* hud, GameUI& ui) {
    GameObject* panel = eng::ui::Element(hud, "StartGameCountDown", Box::Centre({0, 80}, {320, 220}));
    // listCountDown[k] shows at step k + 1: GO, 1, 2, 3.
    static const char* kNames[] = {"go", "1", "2", "3"};
    static const char* kWords[] = {"GO!", "1", "2", "3"};
    // The order of the list is what links a picture to its step: index 0 is GO and index 3 is the
    // digit 3, so counting the steps down from 4 to 1 shows 3, 2, 1, GO. Both name tables must
    // keep this order.
    for (int k = 0; k < 4; ++k) {
        const SpritePtr art = Pic(std::string("Art/hud/count-") + kNames[k]);
        GameObject* g =
            art ? &Picture(panel, kNames[k], art, Box::Centre({0, 0}, {k == 0 ? 320.0f : 200.0f, 200}))
                       ->gameObject()
                : &Words(panel, kNames[k], kWords[k], 120, Box::Fill(), kGold)->gameObject();
        // Each word is hidden as well as the panel around it, so showing a step takes both the
        // panel and one entry of the list.
        g->SetActive(false);
        ui.listCountDown.push_back(g->Self());
    }
    panel->SetActive(false);
    ui.gStartGameCountDown = panel->Self();
}

void SkipButton(GameObject* hud, GameUI& ui) {
    eng::Button* b = IconButton(hud, "ButtonSkip", Pic("Art/hud/skip"), "SKIP",
                                Anchored({1, 0}, {-16, 84}, {168, 60}));
    // Built hidden and handed over through gButtonSkip; no click handler is attached here.
    b->gameObject().SetActive(false);
    ui.gButtonSkip = b->gameObject().Self();
}

// What the pause panel may do to this play.
PauseOps PauseOpsOf(GameController& gc) {
    const eng::Ref<GameController> ref = gc.Self<GameController>();
    // Wraps a controller method without arguments in a closure with its own copy of the reference,
    // so the closure stays usable after this function returns.
    auto call = [ref](void (GameController::*op)()) {
        return [ref, op] {
            if (GameController* c = ref.Get()) (c->*op)();
        };
    };
    return {
        .pause = [ref] {
            GameController* c = ref.Get();
            // Paused already, or out of health (the lose path runs its own screens).
            if (!c || c->gameState == GameState::PAUSE || c->gameState == GameState::GAME_OVER) return false;
            c->PauseGame();  // refuses unless playing or counting down
            // PauseGame may refuse, so success is read back from the state. The test for PAUSE
            // above is needed for this: without it, a play that was already paused would be
            // reported as paused by this call.
            return c->gameState == GameState::PAUSE;
        },
        .paused = [ref] { return ref && ref->gameState == GameState::PAUSE; },
        .resume = call(&GameController::ResumeGame),
        .replay = [ref] {
            if (GameController* c = ref.Get()) {
                // The result screen's replay button calls ReplayLevel alone; a replay from the
                // pause panel runs this step before it.
                c->StartLoadNextLevel();
                c->ReplayLevel();
            }
        },
        .home = call(&GameController::GoToHome),
        .clearBoosts = [] {
            if (LevelController* levels = LevelController::ins.Get()) levels->ResetBoostEffect();
        },
        .banner = eng::SetBannerShown,
        .interstitial = [](std::function<void()> done) {
            eng::AdvertService* ads = eng::CurrentAdvertService();
            // Without an advert service the continuation runs at once, so the panel's action still
            // goes on. It is called without a test, so done must hold a function.
            if (!ads) return done();
            // The first callback continues only when it is told that no advert was shown; done
            // itself is handed over as the last argument for the other case.
            ads->ShowAdsAndLoading(true, [done](bool shown) { if (!shown) done(); }, done);
        },
    };
}

void AddPausePanel(GameObject* hud, GameUI& ui, GameController& gc) {
    PausePanel* panel = eng::ui::InstantiateBinding<PausePanel>(kPausePanelTemplate, hud);
    // Without the template the HUD is still built, and both pause panel references in the GameUI
    // stay empty.
    if (!panel) return;
    panel->Bind(PauseOpsOf(gc));
    ui.pausePanel = panel->Self<PausePanel>();
    ui.gPausePanel = panel->gameObject().Self();
}

void BoostRow(GameObject* card) {
    Words(card, "BoostTitle", "BOOST THE NEXT SONG", 18, Anchored({0.5f, 0}, {0, 262}, {440, 28}),
          {0.8f, 0.82f, 1, 1});
    struct Kind {
        BoostType type;
        const char* name;
        const char* icon;
    } kinds[] = {{BoostType::Health, "BoostHealth", "Art/ui/heart"},
                 {BoostType::SpeedDown, "BoostSpeedDown", "Art/hud/boost-slow"},
                 {BoostType::SpeedUp, "BoostSpeedUp", "Art/hud/boost-fast"}};
    const SpritePtr advert = Pic("Art/ui/advert");
    const SpritePtr check = Pic("Art/ui/check");
    // Buttons are 124 wide and 140 apart, at -140, 0 and 140, which leaves gaps of 16 and centres
    // the row on the card. A fourth kind would need a new start and step.
    float x = -140;
    for (const Kind& k : kinds) {
        eng::Button* b = eng::ui::MakeButton(card, k.name, "", Anchored({0.5f, 0}, {x, 154}, {124, 96}));
        GameObject* g = &b->gameObject();
        if (SpritePtr icon = Pic(k.icon)) Picture(g, "Icon", icon, Anchored({0.5f, 0.5f}, {-22, 6}, {52, 52}));
        // The card sits under the hidden result layer, so the item's type and references are
        // filled in before it is first shown.
        auto* item = g->AddComponent<BoostItem>();
        item->boostType = k.type;
        item->txtInfo = Words(g, "Rate", "", 24, Anchored({0.5f, 0.5f}, {28, 4}, {60, 40}))->Self<eng::Text>();
        // The badge sticks out of the button's top right corner by 6 units each way.
        if (advert) Picture(g, "Advert", advert, Anchored({1, 1}, {6, 6}, {34, 34}));
        GameObject* inUse = eng::ui::Element(g, "InUse", Anchored({0.5f, 0}, {0, -4}, {112, 26}));
        eng::ui::AddImage(inUse, {0.2f, 0.7f, 0.4f, 0.95f});
        if (check) Picture(inUse, "Check", check, Anchored({0, 0.5f}, {14, 0}, {22, 22}));
        Words(inUse, "Word", "IN USE", 15, Box::Fill(), {1, 1, 1, 1});
        inUse->SetActive(false);
        item->gInUse = inUse->Self();
        x += 140;
    }
}

// The card is 640 high and its contents are stacked by hand. Measured from its bottom, the buttons
// take 40 to 112, the boosts 154 to 250, their title 262 to 290, the stats 306 to 516 and the
// ribbon 526 to 630. A taller part must push its neighbours or enlarge the card.
void ResultScreen(GameObject* hud, GameUI& ui, GameController& gc) {
    GameObject* layer = Layer(hud, "GameResult");
    GameObject* card = Card(layer, "Card", Box::Centre({0, 20}, {500, 640}));
    GameObject* head = eng::ui::Element(card, "Ribbon", Anchored({0.5f, 1}, {0, -10}, {470, 104}));
    Sliced(head, Pic("Art/hud/ribbon"), {0.85f, 0.25f, 0.45f, 1});
    Words(head, "Title", "SONG CLEAR!", 40, Box::Centre({0, 8}, {440, 60}), {1, 0.97f, 0.85f, 1});
    if (SpritePtr star = Pic("Art/ui/star")) {
        Picture(card, "StarLeft", star, Anchored({0.5f, 1}, {-196, -22}, {54, 54}));
        Picture(card, "StarRight", star, Anchored({0.5f, 1}, {196, -22}, {54, 54}));
    }
    GameObject* stats = eng::ui::Element(card, "Stats", Anchored({0.5f, 1}, {0, -124}, {456, 210}));
    Sliced(stats, Pic("Art/ui/panel-dark"), {0.06f, 0.04f, 0.14f, 0.9f});
    eng::Text* text = Words(stats, "txtResult", "", 24, Box::Fill(10));

    BoostRow(card);

    const SpritePtr back = Pic("Art/ui/back");
    eng::Button* previous = IconButton(card, "Previous", back, "", Anchored({0.5f, 0}, {-186, 40}, {84, 72}));
    previous->onClick.Connect(ui, OnController(gc, &GameController::PreviousLevel));
    eng::Button* replay = IconButton(card, "Replay", Pic("Art/hud/replay"), "", Anchored({0.5f, 0}, {-92, 40}, {84, 72}));
    replay->onClick.Connect(ui, OnController(gc, &GameController::ReplayLevel));
    eng::Button* home = IconButton(card, "Home", Pic("Art/hud/home"), "", Anchored({0.5f, 0}, {2, 40}, {84, 72}));
    home->onClick.Connect(ui, OnController(gc, &GameController::GoToHome));
    eng::Button* next = Button(card, "Next", "NEXT", Anchored({0.5f, 0}, {146, 40}, {180, 72}), 28);
    next->onClick.Connect(ui, OnController(gc, &GameController::NextLevel));

    // The house banner slot: filled by the banner service, where there is one.
    GameObject* banner = eng::ui::Element(layer, "Banner", Anchored({0.5f, 0}, {0, 8}, {480, 60}));
    banner->SetActive(false);

    // Added while the screen is hidden: it fills itself the first time it shows.
    auto* result = layer->AddComponent<VexoGameResult>();
    result->txtResult = text->Self<eng::Text>();
    result->banner = banner->Self();
    result->btnNext = next->Self<eng::Button>();
    ui.gGameResult = layer->Self();
}

}  // namespace

GameUI* BuildPlayHud(GameController& gc) {
    GameObject* root = eng::CreateObject("GameUI");
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {540, 960};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = kPlayHudSortingOrder;
    // Added before the parts, because they write their references into it.
    GameUI* ui = root->AddComponent<GameUI>();

    ScoreLine(root, *ui);
    PauseButton(root, *ui);
    Countdown(root, *ui);
    SkipButton(root, *ui);
    ResultScreen(root, *ui, gc);
    AddPausePanel(root, *ui, gc);

    // Set last, so the controller gets a GameUI whose references are already filled.
    gc.gameUI = ui->Self<GameUI>();
    return ui;
}
