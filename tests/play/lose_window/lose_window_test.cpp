// A lost song in a real window (its own X server, see CMakeLists.txt): notes pass unhit until
// health runs out, the revive offer counts down over the stage, and a click on its skip button
// brings the game-over panel. Screenshots of both are checked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "frontend/dialog.h"
#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/platform/adverts.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "frontend/ui_motion.h"
#include "desktop_play.h"
#include "play/session/game_controller.h"
#include "play/session/play_scene.h"
#include "play/hud/replay_game.h"
#include "support/play_fixture.h"
#include "support/scene_flow_fakes.h"
#include "support/job_frames.h"
#include "support/play_window.h"
#include "support/scratch_folder.h"
#include "support/screenshot.h"
#include "support/window_pointer.h"
#include "support/current_play.h"

namespace {

using screenshot::Rgb;
using screenshot::Shot;
namespace fs = std::filesystem;

class LoseWindow : public ::testing::Test {
protected:
    void SetUp() override {
        GameConstants::ResetToDefaults();
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        eng::SetDataFolder(data.path());
        // A chart of ours for the first song: player notes from the first second on.
        const std::string songId = DefaultSongId();
        ASSERT_FALSE(songId.empty());
        std::vector<play_test::Entry> notes;
        for (int i = 0; i < 40; ++i) notes.push_back({.start = 0.5f + 0.25f * i, .noteId = i % 4});
        std::ofstream(data.path() / (songId + ".json")) << play_test::ChartText(notes, 120);
        adverts.rewardedInterstitialReady = true;
        adverts.rewardOutcome = test_support::RewardOutcome::NoOutcome;
        eng::SetAdvertServiceProvider([this] { return &adverts; });

        engine = std::make_unique<eng::Engine>(eng::EngineConfig{.headless = false});
        std::string error;
        desktop = play_window::OpenWindow(&error);
        ASSERT_TRUE(desktop) << error;
        window = desktop->renderer()->window();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        RegisterPlayScene();  // as the program does: the stage components with the plain scene
        RegisterDialogReaders();
        ASSERT_TRUE(StartDesktopPlay(songId, DifficultMode::normal, &error)) << error;
        fs::create_directories(shots);
    }
    void TearDown() override {
        play_window::Close(desktop, engine);
        eng::SetAdvertServiceProvider(nullptr);
    }

    // At least one frame, then frames (about 60 a second) until done holds, each once the jobs
    // started so far have ended.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        engine->Frame(desktop->NextFrameTime());
        return test_support::StepFrames([this] { engine->Frame(desktop->NextFrameTime()); }, done,
                                        static_cast<int>(seconds * 60));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(desktop->NextFrameTime());
    }
    static GameController* Game() { return play_test::CurrentPlay(); }
    static bool Shown(const eng::Ref<eng::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

    // The middle of a UI element in window points.
    SDL_Point Centre(const std::string& name) {
        SDL_Point p{-1, -1};
        if (!window_pointer::PointIn(window, name, 0.5f, 0.5f, &p))
            ADD_FAILURE() << "no element " << name << " on screen";
        return p;
    }
    fs::path Shoot(const char* name) {
        const fs::path file = shots / name;
        std::string error;
        EXPECT_TRUE(desktop->renderer()->SaveScreenshot(file, &error)) << error;
        return file;
    }

    test_support::ScratchFolder data;
    test_support::ScriptedAdverts adverts;
    fs::path shots = fs::path(GAME_BINARY_DIR) / "screenshots";
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Desktop> desktop;
    SDL_Window* window = nullptr;
};

// Warm, saturated pixels of the revive dial (gold to pink) and of the broken heart (pink-red).
bool Warm(Rgb c) { return c.r > 0.75f && c.b < 0.65f && c.r - c.b > 0.3f; }
bool Bright(Rgb c) { return c.r + c.g + c.b > 2.4f; }

int DialPixels(const fs::path& file) {
    Shot shot(file);
    EXPECT_TRUE(shot.ok());
    const int w = shot.w(), h = shot.h();
    return shot.ok() ? shot.Count(w / 2 - 110, h / 2 - 160, w / 2 + 110, h / 2 + 60, Warm) : 0;
}
bool AtRest(const ShowAnimation& card) { return card.transform().localScale().x == 1.0f; }
void ExpectGrowing(const ShowAnimation& card) {
    const float grown = card.transform().localScale().x;
    EXPECT_GT(grown, 0.0f) << card.gameObject().parent()->name() << ": the card has not begun to grow";
    EXPECT_LT(grown, 0.9f) << card.gameObject().parent()->name() << ": the card is drawn at once, without its motion";
}

TEST_F(LoseWindow, ALostSongOffersARevivalAndSkippingItShowsTheGameOverPanel) {
    ASSERT_TRUE(RunUntil([] { return Game() && Game()->gameState() == GameState::PLAYING; }, 30));
    Game()->health().health = 1;  // the next note that passes unhit ends the song's health
    ASSERT_TRUE(RunUntil([] { return Game()->gameState() == GameState::GAME_OVER; }, 15))
        << "no key is pressed: the notes pass and health runs out";
    ASSERT_TRUE(Shown(Game()->gameUI->gReplayScreen)) << "the revive offer";
    // Each card zooms in from nothing: part grown a frame after it opens, whole once at rest.
    auto* offerCard = Game()->gameUI->gReplayScreen->GetComponentInChildren<ShowAnimation>(true);
    ASSERT_TRUE(offerCard) << "the revive card's entrance motion";
    Frames(1);
    ExpectGrowing(*offerCard);
    const int openingRingPx = DialPixels(Shoot("lose_revive_offer_opening.png"));
    ASSERT_TRUE(RunUntil([&] { return AtRest(*offerCard); }, 5)) << "the revive card comes to rest";
    Frames(1);
    const fs::path offerShot = Shoot("lose_revive_offer.png");
    EXPECT_EQ(adverts.rewardedInterstitialRequests, 0) << "the count runs first";

    {
        Shot shot(offerShot);
        ASSERT_TRUE(shot.ok());
        const int w = shot.w(), h = shot.h();
        // The dial around the count, in the middle of the screen; the count's digit inside it.
        const int ringPx = DialPixels(offerShot);
        EXPECT_GT(ringPx, 4000) << "the dial";
        EXPECT_LT(openingRingPx, ringPx / 2) << "the dial, still small while the card opens";
        EXPECT_GT(shot.Count(w / 2 - 40, h / 2 - 110, w / 2 + 40, h / 2 + 10,
                             [](Rgb c) { return c.r > 0.8f && c.g < 0.6f && c.b > 0.4f && c.b < 0.8f; }),
                  300)
            << "the count";
        EXPECT_GT(shot.Count(w / 2 - 30, h / 2 + 8, w / 2 + 30, h / 2 + 20, Warm), 150)
            << "the dial's lower rim";
        // The stage behind is dimmed: the screen's top band is dark.
        EXPECT_LT(shot.Mean(0, 0, w, 60).r + shot.Mean(0, 0, w, 60).g, 0.5f);
    }

    window_pointer::Click(window, Centre("ReviveSkip"), [this] { Frames(1); });
    EXPECT_FALSE(Shown(Game()->gameUI->gReplayScreen));
    EXPECT_EQ(offerCard->transform().localScale().x, 0.0f) << "closed, the card is back at its start";
    ASSERT_TRUE(Shown(Game()->gGameOver)) << "declined: the final game over";
    auto* overCard = Game()->gGameOver->GetComponentInChildren<ShowAnimation>(true);
    ASSERT_TRUE(overCard) << "the game-over card's entrance motion";
    Frames(1);
    ExpectGrowing(*overCard);
    Shoot("lose_game_over_opening.png");
    ASSERT_TRUE(RunUntil([&] { return AtRest(*overCard); }, 5)) << "the game-over card comes to rest";
    Frames(1);
    EXPECT_TRUE(Game()->session().finalGameOver());
    EXPECT_EQ(adverts.rewardedInterstitialRequests, 0) << "a skip asks for no advert";
    const fs::path overShot = Shoot("lose_game_over.png");

    Shot shot(overShot);
    ASSERT_TRUE(shot.ok());
    const int w = shot.w(), h = shot.h();
    // The broken heart above the title; the two buttons below it, with their labels.
    EXPECT_GT(shot.Count(w / 2 - 80, h / 2 - 260, w / 2 + 80, h / 2 - 120, Warm), 3000) << "the heart";
    for (const char* button : {"GameOverReplay", "GameOverHome"}) {
        const SDL_Point c = Centre(button);
        EXPECT_GT(shot.Count(c.x - 60, c.y - 15, c.x + 60, c.y + 15, Bright), 80) << button;
    }
    // Where the dial's lower rim was, the game-over card is plain.
    EXPECT_LT(shot.Count(w / 2 - 30, h / 2 + 8, w / 2 + 30, h / 2 + 20, Warm), 20);
}

}  // namespace
