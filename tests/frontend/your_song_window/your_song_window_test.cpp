// The player's own audio in a real window, as a player who has played the first song meets it:
// mode select's YOUR SONG lists the WAV in the data folder's songs folder, and choosing it runs
// the analysis behind the overlay's bar, opens the chooser with NEXT, shows the rewarded house
// advert to its end and plays the song with notes on its clicks. A file dropped onto the
// window on a menu screen starts the same flow; one that does not decode leaves its fault on
// the screen and the menus usable. Screenshots are kept in the build folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/level_controller.h"
#include "catalogue/rhythm_data.h"
#include "core/play_counter.h"
#include "engine/object/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "frontend/alpha_loading.h"
#include "frontend/chooser/chooser_screen.h"
#include "frontend/menu/menu_flow.h"
#include "frontend/your_song/your_song_screen.h"
#include "online/ads_manager.h"
#include "online/house_ad_network.h"
#include "play/hud/game_ui.h"
#include "play/session/game_controller.h"
#include "play/stage/map_data.h"
#include "support/audio_file.h"
#include "support/current_play.h"
#include "support/menu_window.h"
#include "support/screenshot.h"
#include "support/window_pointer.h"

namespace {

namespace fs = std::filesystem;
using screenshot::Rgb;
using screenshot::Shot;

constexpr float kClickEvery = 0.5f;  // seconds between the clicks of the test song

// Mono clicks, one every half second: long enough that the overlay is up while the analysis's
// bar runs.
constexpr int kClipSeconds = 240;
bool WriteClicks(const fs::path& file) {
    constexpr int kRate = 22050;
    std::vector<float> pcm(static_cast<size_t>(kRate) * kClipSeconds, 0.0f);
    for (size_t frame = kRate / 2; frame + 200 < pcm.size(); frame += kRate / 2)
        for (size_t k = 0; k < 200; ++k) pcm[frame + k] = (k % 2 ? 0.6f : -0.6f) * (1.0f - k / 200.0f);
    return test_support::WriteAudioFile(file, pcm, 1, kRate);
}

class YourSongWindow : public menu_window::MenuWindowTest {
protected:
    // Past the first song (the title screen leads on to mode select), with the house adverts
    // playing to their end by themselves.
    void OpenModeSelect() {
        StartGame([this] {
            PlayCounter::SetPlayGameCount(1);
            fs::create_directories(data / "songs");
            ASSERT_TRUE(WriteClicks(data / "songs" / "clicks.wav"));
        });
        auto* ads = eng::CreateObject("AdsManager")->AddComponent<AdsManager>();
        ads->firstNetwork = std::make_shared<HouseAdNetwork>(
            HouseAdSettings{.latencySeconds = 0, .thread = HouseAdSettings::Thread::Main,
                            .ending = HouseAdSettings::Ending::Watched, .closeButtonAfter = 0.3f,
                            .rewardedLength = 1.5f, .banner = false});
        ASSERT_TRUE(BootIntoMenus());
        ASSERT_TRUE(RunUntil([this] { return InScene(kHomeScene); }, 600));
        Frames(40);
        Click("Start");
        ASSERT_TRUE(RunUntil([this] { return InScene(kModeSelectScene); }, 600));
        Frames(40);
    }
    void Drop(const fs::path& file) {
        SDL_Event e{};
        e.type = SDL_DROPFILE;
        e.drop.file = SDL_strdup(file.c_str());
        e.drop.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&e);
        Frame();
    }
    static YourSongScreen* Screen() { return YourSongScreen::ins.Get(); }
    static bool ChooserOpen() {
        ChooserController* c = ChooserController::ins.Get();
        return c && c->gameObject().activeInHierarchy() && c->nextButton.Get() &&
               c->nextButton->gameObject().activeInHierarchy();
    }
    static float AnalysisShown() {
        AlphaLoading* o = AlphaLoading::Existing();
        return o && o->loadingText.Get() && o->loadingText->text.rfind("Analysing", 0) == 0 ? o->percent() : -1;
    }
    // From the analysis on: the bar runs, the chooser opens; NEXT, the advert, the play.
    void AnalysedChosenAndPlayed(const std::string& shots) {
        ASSERT_TRUE(RunUntil([] { return AnalysisShown() >= 0; }, 300)) << "the overlay shows the analysis";
        // The bar runs behind the overlay's words: some share between none and all is shown,
        // and the screen is shot once the overlay covers it.
        bool between = false, shot = false;
        ASSERT_TRUE(RunUntil([&] {
            const float shown = AnalysisShown();
            between = between || (shown > 0 && shown < 100);
            if (!shot && shown > 0 && AlphaLoading::Existing()->alpha() > 0.95f) {
                Shot analysing(Shoot(shots + "-analysing"));
                EXPECT_TRUE(analysing.ok());
                shot = true;
            }
            return ChooserOpen();
        }, 3000)) << "the chooser opens once analysed";
        EXPECT_TRUE(between) << "the bar went through the analysis's progress";
        EXPECT_TRUE(shot) << "the overlay was up while analysing";
        Frames(40);  // the overlay fades out
        Shot chooser(Shoot(shots + "-chooser"));
        ASSERT_TRUE(chooser.ok());
        EXPECT_FALSE(Screen()->gameObject().activeInHierarchy()) << "the chooser stands in for the list";
        EXPECT_GT(chooser.Count(chooser.w() / 4, chooser.h() * 15 / 16, chooser.w() * 3 / 4, chooser.h(),
                                [](Rgb c) { return c.g > 0.6f && c.r < 0.7f && c.b < 0.7f; }),
                  600)
            << "the green NEXT button at the bottom";
        LevelController* levels = LevelController::ins.Get();
        ASSERT_TRUE(levels && levels->customSongData);
        // The onsets are the clicks.
        const auto& onsets = levels->customSongData->onsets();
        ASSERT_GE(onsets.size(), static_cast<size_t>(kClipSeconds / kClickEvery * 0.9f));
        for (const eng::Onset& o : onsets) {
            const float off = std::fmod(o.time, kClickEvery);
            EXPECT_LT(std::min(off, kClickEvery - off), 0.05f) << "an onset at " << o.time;
        }

        ClickOn(&ChooserController::ins->nextButton->gameObject());
        ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::ShownPanel() != nullptr; }, 300)) << "the rewarded advert";
        Shot advert(Shoot(shots + "-advert"));
        ASSERT_TRUE(advert.ok());
        ASSERT_TRUE(RunUntil([this] { return InScene("Game") && play_test::CurrentPlay(); }, 1800));
        // The stage drawn for the song may open with its own cut-scene: skipped, as a player would.
        auto skip = [] {
            const GameController* gc = play_test::CurrentPlay();
            const GameUI* ui = gc->gameUI.Get();
            const eng::GameObject* button = ui ? ui->gButtonSkip.Get() : nullptr;
            return button && button->activeInHierarchy() ? button : nullptr;
        };
        ASSERT_TRUE(RunUntil([&] { return play_test::CurrentPlay()->spawnedCount > 3 || skip(); }, 1200))
            << "notes come, or the stage's cut-scene";
        if (skip()) {
            // Clicked once the loading cover has gone from over it.
            ASSERT_TRUE(RunUntil([] { return !AlphaLoading::Existing() || AlphaLoading::Existing()->alpha() <= 0.0f; }, 600));
            ClickOn(skip());
        }
        ASSERT_TRUE(RunUntil([] { return play_test::CurrentPlay()->spawnedCount > 3; }, 1200)) << "notes come";
        EXPECT_NE(LevelController::ins->customSongData, nullptr);
        // On a stage song's stage, with its singers.
        MapData* stage = play_test::CurrentPlay()->mapData.Get();
        ASSERT_TRUE(stage);
        EXPECT_NE(stage->gameObject().name(), "Stage") << "not the scene's bare default stage";
        EXPECT_TRUE(stage->myPlayer && stage->opPlayer);
        Frames(30);
        Shot play(Shoot(shots + "-play"));
        ASSERT_TRUE(play.ok());
    }
};

TEST_F(YourSongWindow, AWavOfTheSongsFolderIsListedChosenAnalysedAndPlayed) {
    OpenModeSelect();
    Click("YourSong");
    ASSERT_TRUE(RunUntil([this] { return InScene(kYourSongScene) && Screen(); }, 300));
    ASSERT_TRUE(RunUntil([] { return Screen()->rules().listed(); }, 300));
    Frames(40);
    ASSERT_EQ(Screen()->rules().rows().size(), 1u);
    EXPECT_EQ(Screen()->rules().rows()[0].name, "clicks.wav");
    EXPECT_EQ(Screen()->rules().rows()[0].length, "4:00");
    ASSERT_EQ(Screen()->rowObjects().size(), 1u);
    Shot list(Shoot("your-song"));
    ASSERT_TRUE(list.ok());
    EXPECT_GT(list.Count(0, 0, list.w(), list.h() / 10, [](Rgb c) { return c.r > 0.9f && c.g > 0.7f && c.b < 0.5f; }),
              500)
        << "the gold title";
    EXPECT_EQ(Screen()->statusText->text.find("Drop an audio file"), 0u) << "the drop hint";

    ClickOn(&Screen()->rowObjects()[0]->gameObject());
    AnalysedChosenAndPlayed("your-song-listed");
}

TEST_F(YourSongWindow, AFileDroppedOnModeSelectStartsTheFlow) {
    OpenModeSelect();
    Drop(data / "songs" / "clicks.wav");
    ASSERT_TRUE(RunUntil([this] { return InScene(kYourSongScene) && Screen(); }, 300));
    AnalysedChosenAndPlayed("your-song-dropped");
}

TEST_F(YourSongWindow, ANameTypedInThePathFieldIsTheSongsFoldersFile) {
    OpenModeSelect();
    Click("YourSong");
    ASSERT_TRUE(RunUntil([this] { return InScene(kYourSongScene) && Screen(); }, 300));
    Frames(40);
    Click("Path");
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window);
    SDL_strlcpy(e.text.text, "clicks.wav", sizeof e.text.text);
    SDL_PushEvent(&e);
    Frames(2);
    EXPECT_EQ(Screen()->pathField->text(), "clicks.wav");
    Click("PlayPath");
    EXPECT_TRUE(RunUntil([] { return ChooserOpen(); }, 3000)) << "the chooser opens once analysed";
}

TEST_F(YourSongWindow, AFileThatDoesNotDecodeShowsItsFaultAndTheMenusStayUsable) {
    OpenModeSelect();
    const fs::path bad = data / "not a song.mp3";
    std::ofstream(bad) << "just words\n";
    Drop(bad);
    ASSERT_TRUE(RunUntil([this] { return InScene(kYourSongScene) && Screen(); }, 300));
    ASSERT_TRUE(RunUntil([] { return Screen()->rules().statusIsFault(); }, 600));
    Frames(60);  // the overlay fades out
    std::string said = Screen()->statusText->text;
    std::replace(said.begin(), said.end(), '\n', ' ');
    EXPECT_NE(said.find(bad.string() + ": not an audio file"), std::string::npos) << said;
    EXPECT_FALSE(ChooserOpen());
    EXPECT_EQ(LevelController::ins->customSongData, nullptr);
    Shot fault(Shoot("your-song-fault"));
    ASSERT_TRUE(fault.ok());
    EXPECT_GT(fault.Count(0, fault.h() * 3 / 4, fault.w(), fault.h(),
                          [](Rgb c) { return c.r > 0.85f && c.g < 0.6f && c.b < 0.6f; }),
              80)
        << "the fault in red under the list";
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(RunUntil([this] { return InScene(kModeSelectScene); }, 300)) << "back to mode select";
}

}  // namespace
