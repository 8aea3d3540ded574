#include "play/end_panels.h"

#include "core/string_utils.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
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

// A full-screen dim that takes every pointer, with a card in the middle.
eng::GameObject* Panel(eng::GameObject* canvas, const char* name, eng::Vec2 cardSize) {
    eng::GameObject* root = eng::ui::Element(canvas, name, Box::Fill());
    eng::ui::AddImage(root, kDim)->raycastTarget = true;
    const eng::ui::Style& st = eng::ui::DefaultStyle();
    eng::GameObject* card = eng::ui::Element(root, "Card", Box::Centre({0, 20}, cardSize));
    eng::ui::AddImage(card, st.panelSprite ? eng::Color{1, 1, 1, 1} : kCard, st.panelSprite);
    root->SetActive(false);
    return card;
}

}  // namespace

EndPanels MakeEndPanels() {
    EndPanels out;
    eng::Canvas* canvas = eng::CreateObject("EndPanels")->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {540, 960};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = kCanvasOrder;
    eng::GameObject* root = &canvas->gameObject();

    // The revive offer: the count runs by itself, the advert follows it.
    eng::GameObject* offer = Panel(root, "ReplayScreen", {440, 470});
    Label(offer, "Title", Box::Centre({0, 175}, {400, 60}), "OUT OF HEALTH", 38, kTitle, true);
    Label(offer, "Offer", Box::Centre({0, 110}, {400, 60}), "Keep singing? An advert\nrevives you when the count ends",
          20, kBody, false);
    eng::Text* count = Label(offer, "Count", Box::Centre({0, -10}, {200, 150}), "3", 120, kCount, true);
    out.count = count->gameObject().AddComponent<TimeCountDown>();
    out.count->text = count->Self<eng::Text>();
    out.skipButton = eng::ui::MakeButton(offer, "Skip", "No, thanks", Box::Centre({0, -165}, {240, 70}));
    out.replayScreen = offer->parent();
    out.replay = out.replayScreen->AddComponent<ReplayGame>();
    out.replay->txtCountDown = out.count->Self<TimeCountDown>();
    out.skipButton->onClick.Connect(*out.replay, [r = out.replay->Self<ReplayGame>()] {
        if (ReplayGame* offerNow = r.Get()) offerNow->Skip();
    });

    // The final game over: the score of the play and the two ways on.
    eng::GameObject* over = Panel(root, "GameOver", {440, 430});
    Label(over, "Title", Box::Centre({0, 150}, {400, 70}), "GAME OVER", 46, kTitle, true);
    out.gameOverScore = Label(over, "Score", Box::Centre({0, 60}, {400, 60}), "", 28, kBody, true);
    out.replayButton = eng::ui::MakeButton(over, "Replay", "Replay", Box::Centre({0, -50}, {260, 70}));
    out.homeButton = eng::ui::MakeButton(over, "Home", "Home", Box::Centre({0, -140}, {260, 70}));
    out.gameOver = over->parent();
    GameOverPanel* panel = out.gameOver->AddComponent<GameOverPanel>();
    panel->score = out.gameOverScore->Self<eng::Text>();
    return out;
}

void GameOverPanel::OnEnable() {
    GameController* gc = GameController::THIS.Get();
    if (eng::Text* t = score.Get(); t && gc) t->text = "Score " + StringUtils::getNumberDot(gc->score());
}
