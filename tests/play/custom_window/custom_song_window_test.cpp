// A custom song in the window (SDL's dummy drivers): the analysing screen shows the file and a
// bar, then the play starts; a file that cannot be played leaves its message on screen and the
// window stays usable.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "frontend/dialog.h"
#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "frontend/custom_song_screen.h"
#include "frontend/ui_components.h"
#include "engine/base/log.h"
#include "play/session/game_controller.h"
#include "play/stage/map_data.h"
#include "play/stage/play_view.h"
#include "support/audio_file.h"
#include "support/play_window.h"
#include "support/scratch_folder.h"
#include "support/current_play.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Pixels of a screenshot for which `pick` holds, in a box (y from the top).
int Count(const fs::path& shot, int x0, int y0, int x1, int y1, bool (*pick)(const uint8_t*)) {
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    if (!loaded) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x)
            if (pick(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4)) ++n;
    SDL_FreeSurface(s);
    return n;
}

class CustomSongWindow : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine = play_window::StartEngine(data.path());
        std::string error;
        desktop = play_window::OpenWindow(&error);
        ASSERT_TRUE(desktop) << error;
        RegisterFrontendUiComponents();  // as the program does: the panels' entrance motion
        RegisterPlaySceneWithView();
        RegisterDialogReaders();
        fs::create_directories(shots);
    }
    void TearDown() override {
        play_window::Close(desktop, engine);
    }
    void RunFor(double seconds, const std::function<bool()>& done = [] { return false; }) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end && !done()) engine->Frame(desktop->NextFrameTime());
    }

    test_support::ScratchFolder data;
    fs::path shots = fs::path(GAME_BINARY_DIR) / "screenshots";
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Desktop> desktop;
};

TEST_F(CustomSongWindow, AnalysesBehindABarThenPlays) {
    const fs::path song = data / "my song.wav";
    std::vector<float> pcm(44100 * 2 * 30, 0.0f);
    for (size_t frame = 22050; frame + 400 < pcm.size() / 2; frame += 22050)  // a click every half second
        for (size_t k = 0; k < 400; ++k)
            pcm[2 * (frame + k)] = pcm[2 * (frame + k) + 1] = (k % 2 ? 0.6f : -0.6f) * (1.0f - k / 400.0f);
    ASSERT_TRUE(test_support::WriteAudioFile(song, pcm, 2, 44100));

    eng::LogCapture log;
    ShowCustomSongScreen(song, DifficultMode::normal);
    engine->Frame(desktop->NextFrameTime());
    engine->Frame(desktop->NextFrameTime());
    const fs::path shot = shots / "custom_song_analysing.png";
    std::string error;
    ASSERT_TRUE(desktop->renderer()->SaveScreenshot(shot, &error)) << error;
    RunFor(20, [] { return play_test::CurrentPlay() != nullptr; });
    ASSERT_NE(play_test::CurrentPlay(), nullptr) << "the play starts once the file is analysed";
    RunFor(8, [] { return play_test::CurrentPlay()->spawnedCount > 0; });
    EXPECT_GT(play_test::CurrentPlay()->spawnedCount, 0) << "notes come from the clicks";
    // On the stage of the song it stands in for, with its singers, as in a headless run.
    EXPECT_FALSE(log.Contains("Cannot load the stage")) << "the stage's template loads";
    MapData* stage = play_test::CurrentPlay()->mapData.Get();
    ASSERT_TRUE(stage);
    EXPECT_NE(stage->gameObject().name(), "Stage") << "not the scene's bare default stage";
    EXPECT_TRUE(stage->myPlayer && stage->opPlayer);
    RunFor(2);
    ASSERT_TRUE(desktop->renderer()->SaveScreenshot(shots / "custom_song_play.png", &error)) << error;

    // The bar across the middle, on the screen's background: its dark track and, however far
    // the analysis has got by the shot, its green fill; the light text of the file's name below.
    const int w = 540, h = 960;
    EXPECT_GT(Count(shot, w / 2 - 200, h / 2 - 8, w / 2 + 200, h / 2 + 8,
                    [](const uint8_t* p) { return p[0] + p[1] + p[2] < 40 || (p[1] > 150 && p[0] < 120); }),
              4000)
        << "the bar's track";
    EXPECT_GT(Count(shot, w / 2 - 250, h / 2 + 30, w / 2 + 250, h / 2 + 110,
                    [](const uint8_t* p) { return p[0] + p[1] + p[2] > 600; }),
              100)
        << "the text under the bar";
}

TEST_F(CustomSongWindow, AFileThatCannotBePlayedShowsItsMessageAndTheWindowStaysUsable) {
    const fs::path text = data / "notes.txt";
    std::ofstream(text) << "not a song\n";
    ShowCustomSongScreen(text, DifficultMode::normal);
    RunFor(2);
    EXPECT_EQ(play_test::CurrentPlay(), nullptr);
    EXPECT_FALSE(engine->quitRequested()) << "the window stays open";
    const fs::path shot = shots / "custom_song_bad_file.png";
    std::string error;
    ASSERT_TRUE(desktop->renderer()->SaveScreenshot(shot, &error)) << error;
    // The message in a light red under the empty bar.
    EXPECT_GT(Count(shot, 0, 960 / 2 + 10, 540, 960 / 2 + 140,
                    [](const uint8_t* p) { return p[0] > 200 && p[1] < 160 && p[2] < 160; }),
              100)
        << "the message";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    RunFor(1, [&] { return engine->quitRequested(); });
    EXPECT_TRUE(engine->quitRequested()) << "and closes when asked";
}

}  // namespace
