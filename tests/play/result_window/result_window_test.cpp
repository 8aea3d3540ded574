// A short song played to its end in a real window (its own X server), where every note hits
// itself: the HUD counts in, the pause button and Escape open the pause panel (its card zooming
// in) and RESUME and
// Escape close it, the result screen shows
// the song's result and its boosts, and a click on NEXT leaves for the next song of the list.
// Screenshots of each are kept and checked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/level_controller.h"
#include "frontend/ui_motion.h"
#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "engine/ui/event_system.h"
#include "desktop_play.h"
#include "play/session/game_controller.h"
#include "play/hud/game_ui.h"
#include "play/hud/vexo_game_result.h"
#include "support/audio_file.h"
#include "support/play_fixture.h"
#include "support/job_frames.h"
#include "support/play_window.h"
#include "support/scratch_folder.h"
#include "support/screenshot.h"
#include "support/window_pointer.h"
#include "support/current_play.h"

namespace {

namespace fs = std::filesystem;
using screenshot::Rgb;
using screenshot::Shot;

class ResultWindow : public ::testing::Test {
protected:
    void SetUp() override {
        GameConstants::ResetToDefaults();
        GameConstants::TEST_MODE = 1;  // every note hits itself
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        eng::SetDataFolder(data.path());
        songId = DefaultSongId();
        ASSERT_FALSE(songId.empty());
        // A four-second song of our own in place of the first one: its chart and its audio.
        std::vector<play_test::Entry> notes;
        for (int i = 0; i < 6; ++i) notes.push_back({.start = 0.8f + 0.4f * i, .noteId = i % 4});
        std::ofstream(data.path() / (songId + ".json")) << play_test::ChartText(notes, 120);
        std::vector<float> pcm(48000 * 4);
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = 0.1f * std::sin(static_cast<float>(i) * 2 * 3.14159265f * 220.0f / 48000.0f);
        fs::create_directories(data.path() / "MusicData");
        engine = std::make_unique<eng::Engine>(eng::EngineConfig{.headless = false});
        std::string error;
        desktop = play_window::OpenWindow(&error, "Result");
        ASSERT_TRUE(desktop) << error;
        window = desktop->renderer()->window();
        ASSERT_TRUE(StartDesktopPlay(songId, DifficultMode::normal, &error)) << error;
        const auto song = LevelController::ins->GetCurrentSong();
        ASSERT_TRUE(song);
        ASSERT_TRUE(test_support::WriteAudioFile(
            data.path() / "MusicData" / (song->GetInstFileName() + ".mp3"), pcm, 1, 48000,
            SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III));
    }
    void TearDown() override {
        engine.reset();
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
    }

    void Frame() { engine->Frame(desktop->NextFrameTime()); }
    // At least one frame, then frames (about 60 a second) until done holds, each once the jobs
    // started so far have ended.
    bool RunUntil(const std::function<bool()>& done, int seconds) {
        Frame();
        return test_support::StepFrames([this] { Frame(); }, done, seconds * 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    GameController* Gc() const { return play_test::CurrentPlay(); }
    GameUI* Ui() const { return Gc() ? Gc()->gameUI.Get() : nullptr; }

    void Click(const char* element) {
        SDL_Point p{};
        ASSERT_TRUE(window_pointer::PointIn(window, element, 0.5f, 0.5f, &p)) << element;
        window_pointer::Click(window, p, [this] { Frame(); });
    }
    void Key(SDL_Keycode k) { window_pointer::Key(window, k, [this] { Frame(); }); }
    fs::path Screenshot(const std::string& name) {
        const fs::path file = fs::path(GAME_BINARY_DIR) / "screenshots" / name;
        fs::create_directories(file.parent_path());
        std::string error;
        EXPECT_TRUE(desktop->renderer()->SaveScreenshot(file, &error)) << error;
        return file;
    }
    // Pixels of a box of the screenshot (fractions of its size) near a colour.
    static int Near(const Shot& shot, float x0, float y0, float x1, float y1, Rgb c, float tol = 0.12f) {
        int n = 0;
        for (int y = static_cast<int>(y0 * shot.h()); y < static_cast<int>(y1 * shot.h()); ++y)
            for (int x = static_cast<int>(x0 * shot.w()); x < static_cast<int>(x1 * shot.w()); ++x) {
                const Rgb p = shot.At(x, y);
                n += std::fabs(p.r - c.r) < tol && std::fabs(p.g - c.g) < tol && std::fabs(p.b - c.b) < tol;
            }
        return n;
    }

    test_support::ScratchFolder data;
    std::string songId;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Desktop> desktop;
    SDL_Window* window = nullptr;
};

TEST_F(ResultWindow, ASongPlaysToItsResultAndNextLeavesForTheFollowingSong) {
    // The count-in: the "3" over the stage, the score line and the pause button above.
    ASSERT_TRUE(RunUntil([&] { return Ui() && Ui()->listCountDown.size() == 4 && Ui()->listCountDown[3]->activeSelf(); }, 20));
    Frames(10);
    {
        Shot shot(Screenshot("hud_countdown.png"));
        ASSERT_TRUE(shot.ok());
        EXPECT_GT(Near(shot, 0.3f, 0.3f, 0.7f, 0.55f, {1.0f, 0.76f, 0.23f}), 500) << "the gold 3";
    }

    // The pause button opens the pause panel (its gold title and three blue buttons over the
    // card), RESUME closes it; Escape opens and closes it too. Play goes on to the song's end.
    // The card zooms in from nothing: part grown a frame after the click, whole once at rest.
    Click("PauseButton");
    ASSERT_EQ(Gc()->gameState(), GameState::PAUSE);
    auto* entrance = Ui()->gPausePanel->GetComponentInChildren<ShowAnimation>(true);
    ASSERT_TRUE(entrance) << "the pause card's entrance motion";
    const eng::Transform& card = entrance->transform();
    Frame();
    {
        const float grown = card.localScale().x;
        EXPECT_GT(grown, 0.0f);
        EXPECT_LT(grown, 0.9f) << "the card is drawn at once, without its motion";
        Shot shot(Screenshot("hud_pause_opening.png"));
        ASSERT_TRUE(shot.ok());
        EXPECT_LT(Near(shot, 0.25f, 0.42f, 0.75f, 0.68f, {0.42f, 0.45f, 0.91f}), 20000) << "the buttons, still small";
    }
    ASSERT_TRUE(RunUntil([&] { return card.localScale().x == 1.0f; }, 5)) << "the card comes to rest";
    Frame();
    {
        Shot shot(Screenshot("hud_pause.png"));
        ASSERT_TRUE(shot.ok());
        EXPECT_TRUE(Ui()->pausePanelShown());
        EXPECT_GT(Near(shot, 0.25f, 0.3f, 0.75f, 0.38f, {1.0f, 0.85f, 0.35f}), 500) << "the gold PAUSED";
        EXPECT_GT(Near(shot, 0.25f, 0.42f, 0.75f, 0.68f, {0.42f, 0.45f, 0.91f}), 20000) << "the buttons";
    }
    // Closed, it is put back to its start, so the next opening zooms in again.
    Click("Resume");
    EXPECT_FALSE(Ui()->pausePanelShown());
    EXPECT_EQ(card.localScale().x, 0.0f);
    EXPECT_EQ(Gc()->gameState(), GameState::PREPARING) << "the resume countdown";
    ASSERT_TRUE(RunUntil([&] { return Gc()->gameState() == GameState::PLAYING; }, 10));
    Key(SDLK_ESCAPE);
    ASSERT_EQ(Gc()->gameState(), GameState::PAUSE);
    EXPECT_TRUE(Ui()->pausePanelShown());
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(Ui()->pausePanelShown());
    // While the song plays the arrows are lanes: no focus frame, and Enter pauses nothing.
    for (SDL_Keycode k : {SDLK_UP, SDLK_LEFT, SDLK_RETURN}) Key(k);
    EXPECT_EQ(eng::FocusedUiObject(), nullptr);
    EXPECT_FALSE(Ui()->pausePanelShown());

    ASSERT_TRUE(RunUntil([&] { return Ui()->resultScreenShown; }, 40)) << "the song ends";
    Frames(20);
    const fs::path shotFile = Screenshot("result_screen.png");
    Shot shot(shotFile);
    ASSERT_TRUE(shot.ok());
    // The high score in yellow, the rank in blue, over the dark card.
    EXPECT_GT(Near(shot, 0.05f, 0.2f, 0.95f, 0.6f, {0xFB / 255.0f, 0xEF / 255.0f, 0x73 / 255.0f}), 80);
    EXPECT_GT(Near(shot, 0.05f, 0.2f, 0.95f, 0.6f, {0x4B / 255.0f, 0xCE / 255.0f, 1.0f}), 80);
    auto* result = Ui()->gGameResult->GetComponent<VexoGameResult>();
    ASSERT_TRUE(result);
    EXPECT_NE(result->txtResult->text.find("<color=#4BCEFF>Top "), std::string::npos) << result->txtResult->text;

    // NEXT: the next song of the list is played.
    const std::string next = LevelController::ins->listSong.at(
        static_cast<size_t>(LevelController::ins->currentSongId) + 1)->id;
    // The buttons take clicks once the screen has been up for a moment. The lane keys, whose
    // fingers pressed the judge line where the buttons sit, press none of them.
    ASSERT_TRUE(RunUntil([&] { return !result->btnNext->InputHeld(); }, 5));
    for (SDL_Keycode k : {SDLK_d, SDLK_f, SDLK_j, SDLK_k}) Key(k);
    Frames(3);
    EXPECT_FALSE(Gc()->session().leaving()) << "a lane key left the result";
    Click("Next");
    EXPECT_TRUE(Gc()->session().leaving());
    ASSERT_TRUE(RunUntil([&] { return Gc() && Gc()->songID == next; }, 20)) << "the next song's play";
    EXPECT_FALSE(Ui()->resultScreenShown);
    EXPECT_EQ(LevelController::ins->GetCurrentSong()->id, next);
}

}  // namespace
