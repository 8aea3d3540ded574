/*
 * Builds the two panels shown after a lost play and hands back pointers to the parts that other
 * code drives. Both are made the same way: a hidden full-screen root with a card in the middle, on
 * which the pictures, labels and buttons are placed. Behaviour sits in components on the roots:
 * ReplayGame works with the count and the skip button, and GameOverPanel writes the score when its
 * root is enabled.
 */
#include "play/end_panels.h"

#include "core/string_utils.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_art.h"
#include "engine/ui/widgets.h"
#include "play/game_controller.h"
#include "play/replay_game.h"

namespace {

using eng::ui::Box;

// Above the play HUD, below the loading overlay.
constexpr int kCanvasOrder = 50;

constexpr eng::Color kDim{0.02f, 0.01f, 0.06f, 0.72f};
constexpr eng::Color kCard{0.12f, 0.1f, 0.24f, 0.97f};
constexpr eng::Color kTitle{1.0f, 0.86f, 0.35f, 1};
constexpr eng::Color kBody{0.92f, 0.92f, 1.0f, 1};
constexpr eng::Color kCount{1.0f, 0.42f, 0.55f, 1};

// Bold labels also get an outline. Rich text is off, so tags in a text would show as plain
// characters.
eng::Text* Label(eng::GameObject* parent, const char* name, const Box& box, std::string text,
                 int size, eng::Color color, bool bold) {
    eng::GameObject* g = eng::ui::Element(parent, name, box);
    eng::Text* t = g->AddComponent<eng::Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->bold = bold;
    t->outline = bold ? 2 : 0;
    t->richText = false;
    return t;
}

// A picture at its drawn size (the art is drawn at twice the canvas size); nothing without it.
void Picture(eng::GameObject* parent, const char* name, const Box& box, const char* path) {
    std::shared_ptr<const eng::Sprite> sprite = eng::ui::UiPicture(path);
    if (!sprite) return;
    eng::GameObject* g = eng::ui::Element(parent, name, box);
    eng::Image* img = g->AddComponent<eng::Image>();
    img->sprite = std::move(sprite);
    img->color = {1, 1, 1, 1};
}

// A full-screen dim that takes every pointer, with a card in the middle.
eng::GameObject* Panel(eng::GameObject* canvas, const char* name, eng::Vec2 cardSize) {
    eng::GameObject* root = eng::ui::Element(canvas, name, Box::Fill());
    eng::ui::AddImage(root, kDim)->raycastTarget = true;
    eng::GameObject* card = eng::ui::Element(root, "Card", Box::Centre({0, 20}, cardSize));
    eng::ui::AddStyled(card, eng::ui::DefaultStyle().panelSprite, kCard)->raycastTarget = true;
    // Hidden before the caller fills the card, so the panel is not seen until its root is made
    // active.
    root->SetActive(false);
    // The card is returned because the contents go on it; the caller reaches the root through
    // parent().
    return card;
}

}  // namespace

EndPanels MakeEndPanels() {
    EndPanels out;
    eng::Canvas* canvas = eng::CreateObject("EndPanels")->AddComponent<eng::Canvas>();
    // All sizes below are in these units: a card 450 wide leaves (540 - 450) / 2 = 45 on each
    // side.
    canvas->referenceResolution = {540, 960};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = kCanvasOrder;
    eng::GameObject* root = &canvas->gameObject();

    // The revive offer: the count runs by itself, the advert follows it.
    eng::GameObject* offer = Panel(root, "ReplayScreen", {450, 520});
    // Positions count from the card's centre, with y upwards. The card reaches 225 sideways and
    // 260 up and down, so this heart, with its outer edge at -206, stays inside.
    Picture(offer, "HeartLeft", Box::Centre({-182, 205}, {48, 48}), "Art/ui/heart");
    Picture(offer, "HeartRight", Box::Centre({182, 205}, {48, 48}), "Art/ui/heart");
    Label(offer, "Title", Box::Centre({0, 205}, {320, 60}), "OUT OF HEALTH", 34, kTitle, true);
    Picture(offer, "Ring", Box::Centre({0, 40}, {200, 200}), "Art/hud-lose/revive-ring");
    eng::Text* count = Label(offer, "Count", Box::Centre({0, 40}, {150, 150}), "3", 96, kCount, true);
    // The counter sits on the label's own object and keeps a reference to its text, which reads
    // "3" until something changes it.
    out.count = count->gameObject().AddComponent<TimeCountDown>();
    out.count->text = count->Self<eng::Text>();
    Picture(offer, "Advert", Box::Centre({-170, -105}, {56, 56}), "Art/ui/advert");
    Label(offer, "Offer", Box::Centre({30, -105}, {340, 70}), "Keep singing: a short advert\nrevives you when the count ends",
          19, kBody, false);
    out.skipButton = eng::ui::MakeButton(offer, "ReviveSkip", "No, thanks", Box::Centre({0, -195}, {240, 70}));
    // The root and not the card: activating it brings up the dim and the card together.
    out.replayScreen = offer->parent();
    out.replay = out.replayScreen->AddComponent<ReplayGame>();
    out.replay->txtCountDown = out.count->Self<TimeCountDown>();
    // The handler keeps a reference and looks the offer up at the click, so a click after the
    // offer is gone does nothing.
    out.skipButton->onClick.Connect(*out.replay, [r = out.replay->Self<ReplayGame>()] {
        if (ReplayGame* offerNow = r.Get()) offerNow->Skip();
    });

    // The final game over: the score of the play and the two ways on.
    eng::GameObject* over = Panel(root, "GameOver", {450, 520});
    Picture(over, "Heart", Box::Centre({0, 170}, {160, 140}), "Art/hud-lose/heart-broken");
    Label(over, "Title", Box::Centre({0, 65}, {400, 70}), "GAME OVER", 46, kTitle, true);
    // Left empty here; GameOverPanel fills it in.
    out.gameOverScore = Label(over, "Score", Box::Centre({0, 5}, {400, 50}), "", 28, kBody, true);
    // This button and the next get no click handler here; they are returned for the caller to
    // connect.
    out.replayButton = eng::ui::MakeButton(over, "GameOverReplay", "Replay", Box::Centre({0, -95}, {260, 70}));
    out.homeButton = eng::ui::MakeButton(over, "GameOverHome", "Home", Box::Centre({0, -185}, {260, 70}));
    out.gameOver = over->parent();
    // It must sit on the root, whose activation is what triggers OnEnable.
    GameOverPanel* panel = out.gameOver->AddComponent<GameOverPanel>();
    panel->score = out.gameOverScore->Self<eng::Text>();
    return out;
}

// Reads the score at the moment of showing, so points added while the panel is up do not appear.
// With no play or no text, the line stays as it was.
void GameOverPanel::OnEnable() {
    GameController* gc = GameController::THIS.Get();
    if (eng::Text* t = score.Get(); t && gc) t->text = "Score " + StringUtils::getNumberDot(gc->score());
}
