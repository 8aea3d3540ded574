// The free-play screen in a real window, as a new player meets it: the list of songs with their
// discs, a singer's name typed into the search narrowing it, the favourite mark putting a song
// on the favourites tab, the wheel scrolling the list, and a locked song opened by watching the
// house advert to its end, which then plays. Screenshots are kept in the build folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/player_data.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "frontend/free_play/free_play_controller.h"
#include "frontend/menu/menu_flow.h"
#include "online/ads_manager.h"
#include "online/house_ad_network.h"
#include "play/session/play_scene.h"
#include "scenes.h"
#include "support/play_window.h"
#include "support/scratch_folder.h"
#include "support/screenshot.h"
#include "support/menu_window.h"
#include "support/window_pointer.h"

namespace {

using screenshot::Rgb;
using screenshot::Shot;


class FreePlayWindow : public menu_window::MenuWindowTest {
protected:
    void SetUp() override { StartGame(); }

    void Type(const std::string& text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(window);
        SDL_strlcpy(e.text.text, text.c_str(), sizeof e.text.text);
        SDL_PushEvent(&e);
        Frames(2);
    }
    void Wheel(int y) {
        SDL_Point p{};
        ASSERT_TRUE(window_pointer::PointIn(window, "List", 0.5f, 0.5f, &p));
        window_pointer::PushMouse(window, SDL_MOUSEMOTION, p);
        Frame();
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = SDL_GetWindowID(window);
        e.wheel.y = y;
        SDL_PushEvent(&e);
        Frames(20);
    }
    // The game's way in up to the title screen, to mode select, and its free-play button.
    void OpenFreePlay() {
        ASSERT_TRUE(BootIntoMenus());
        ASSERT_TRUE(RunUntil([this] { return InScene(kHomeScene); }, 600));
        ASSERT_TRUE(eng::SceneManager::LoadScene(kModeSelectScene));
        ASSERT_TRUE(RunUntil([this] { return InScene(kModeSelectScene); }, 300));
        Frames(60);
        Click("FreePlay");
        ASSERT_TRUE(RunUntil([this] { return InScene(kFreePlayScene) && FreePlayController::ins.Get(); }, 300));
        Frames(40);
    }
    ListSongRules& Rules() { return FreePlayController::ins->listRules(); }
};

bool Black(Rgb c) { return c.r < 0.06f && c.g < 0.06f && c.b < 0.06f; }
// The golden title and numbers.
bool Gold(Rgb c) { return c.r > 0.9f && c.g > 0.7f && c.b < 0.5f; }

TEST_F(FreePlayWindow, TheListSearchFavouritesAndScrollingAsAPlayerUsesThem) {
    OpenFreePlay();
    Shot list(Shoot("free-play"));
    ASSERT_TRUE(list.ok());
    const int all = list.w() * list.h();
    EXPECT_LE(list.Count(0, 0, list.w(), list.h(), Black), all * 15 / 100) << "the screen is lit";
    EXPECT_GT(list.Count(0, 0, list.w(), list.h() / 8, Gold), 800) << "the title";
    ASSERT_GT(Rules().RowCount(), 20);
    eng::ListView* view = FreePlayController::ins->list.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_LT(view->shownCells(), 10) << "only the rows on screen have cells";

    // The wheel scrolls the list down and back.
    const int firstBefore = view->FirstVisibleIndex();
    Wheel(-6);
    EXPECT_GT(view->FirstVisibleIndex(), firstBefore);
    Shot scrolled(Shoot("free-play-scrolled"));
    ASSERT_TRUE(scrolled.ok());
    Wheel(12);
    EXPECT_EQ(view->FirstVisibleIndex(), 0);

    // A singer's name narrows the list to their songs.
    Click("Search");
    Type("kip");
    ASSERT_EQ(Rules().RowCount(), 3);
    for (const auto& song : Rules().listSongs) EXPECT_EQ(song->singer, "Kip Lumen");
    Frames(5);
    Shot searched(Shoot("free-play-search"));
    ASSERT_TRUE(searched.ok());

    // The first row's heart puts its song on the favourites tab.
    const std::string first = Rules().listSongs.front()->id;
    Click("Favourite");
    EXPECT_TRUE(PlayerData::isFavoriteSong(first));
    Click("Favourites");
    ASSERT_EQ(Rules().currentTab, FAVOURITE_SONGS);
    ASSERT_EQ(Rules().RowCount(), 1);
    EXPECT_EQ(Rules().listSongs.front()->id, first);
    Frames(10);
    Shot liked(Shoot("free-play-favourites"));
    ASSERT_TRUE(liked.ok());
}

TEST_F(FreePlayWindow, ALockedSongIsOpenedByWatchingTheHouseAdvertAndThenPlays) {
    // One more advert opens the song; the house advert plays to its end by itself.
    auto* ads = eng::CreateObject("AdsManager")->AddComponent<AdsManager>();
    ads->firstNetwork = std::make_shared<HouseAdNetwork>(
        HouseAdSettings{.latencySeconds = 0, .thread = HouseAdSettings::Thread::Main,
                        .ending = HouseAdSettings::Ending::Watched, .closeButtonAfter = 0.3f,
                        .rewardedLength = 1.5f, .banner = false});
    OpenFreePlay();
    Frames(30);  // the advert loads

    int lockedRow = -1;
    for (int r = 0; r < Rules().RowCount() && lockedRow < 0; ++r) {
        const SongCellInfo cell = Rules().Cell(r);
        if (!cell.notice && !cell.unlocked) lockedRow = r;
    }
    ASSERT_GE(lockedRow, 0);
    const std::string id = Rules().Cell(lockedRow).song->id;
    PlayerData::setNumberAdsOfSong(id, Rules().Cell(lockedRow).cost - 1);
    eng::ListView* view = FreePlayController::ins->list.Get();
    view->Reload();
    view->JumpTo(lockedRow);
    Frames(20);
    Shot locked(Shoot("free-play-locked"));
    ASSERT_TRUE(locked.ok());
    eng::GameObject* cell = view->CellOf(lockedRow);
    ASSERT_NE(cell, nullptr);
    SongUI* row = cell->GetComponent<SongUI>();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->unlockButton.Get());
    ClickOn(&row->unlockButton->gameObject());
    ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::ShownPanel() != nullptr; }, 120));
    ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::ShownPanel() == nullptr; }, 600));
    EXPECT_TRUE(PlayerData::isSongUnlock(id));
    Frames(2);
    Shot unlocked(Shoot("free-play-unlocked"));  // the toast, as the song starts
    ASSERT_TRUE(unlocked.ok());
    ASSERT_TRUE(RunUntil([this] { return InScene(kPlaySceneName); }, 600));
    ASSERT_NE(LevelController::ins.Get(), nullptr);
    EXPECT_EQ(LevelController::ins->GetCurrentSong()->id, id);
    EXPECT_EQ(LevelController::ins->gameMode, GameMode::FreePlay);
}

// From the search field Down goes to the first song's PLAY; each Down then goes to the next
// song's PLAY, or its advert button while it is locked, past the notice row and past the rows
// first on screen (the list scrolls to show the row whole); Up goes back, and Enter plays the
// focused song (one further down that the player has opened).
TEST_F(FreePlayWindow, UpAndDownMoveFromSongToSongAndEnterPlaysTheFocusedOne) {
    OpenFreePlay();
    eng::ListView* view = FreePlayController::ins->list.Get();
    ASSERT_NE(view, nullptr);
    const float viewHeight = view->gameObject().GetComponent<eng::RectTransform>()->Size().y;
    auto focusedRow = [&] {
        for (int r = view->FirstVisibleIndex(); r < Rules().RowCount(); ++r)
            if (const eng::GameObject* cell = view->CellOf(r))
                for (const eng::GameObject* g = eng::FocusedUiObject(); g; g = g->parent())
                    if (g == cell) return r;
        return -1;
    };
    // The row's PLAY, or its advert button while the song is locked, has the focus.
    auto expectFocusOnRow = [&](int row) {
        ASSERT_EQ(focusedRow(), row);
        SongUI* ui = view->CellOf(row)->GetComponent<SongUI>();
        const SongCellInfo cell = Rules().Cell(row);
        const eng::Button* want = cell.unlocked ? ui->playButton.Get() : ui->unlockButton.Get();
        EXPECT_EQ(eng::FocusedUiObject(), &want->gameObject()) << "row " << row;
        const float offset = view->gameObject().GetComponent<eng::ScrollRect>()->offset().y;
        EXPECT_GE(view->RowTop(row), offset - 0.5f) << "row " << row << " is shown whole";
        EXPECT_LE(view->RowTop(row + 1), offset + viewHeight + 0.5f) << "row " << row << " is shown whole";
    };
    auto songRows = [&] {
        std::vector<int> rows;
        for (int r = 0; r < Rules().RowCount(); ++r)
            if (!Rules().Cell(r).notice) rows.push_back(r);
        return rows;
    };
    ASSERT_GE(songRows().size(), 9u);
    const std::string opened = Rules().Cell(songRows()[4]).song->id;
    PlayerData::UnlockSong(opened);
    FreePlayController::ins->reloadList();
    Frames(30);
    const std::vector<int> rows = songRows();
    ASSERT_EQ(Rules().Cell(rows[4]).song->id, opened);
    ASSERT_TRUE(Rules().Cell(rows[4]).unlocked);
    ASSERT_FALSE(Rules().Cell(rows[3]).unlocked);
    ASSERT_GE(Rules().noticeIndex, 0) << "the list has its notice row";
    ASSERT_EQ(view->FirstVisibleIndex(), 0);

    for (int i = 0; i < 6 && focusedRow() < 0; ++i) Key(SDLK_DOWN);
    expectFocusOnRow(rows[0]);
    for (size_t i = 1; i < 8; ++i) {
        Key(SDLK_DOWN);
        expectFocusOnRow(rows[i]);
    }
    EXPECT_GT(view->FirstVisibleIndex(), 3) << "the list scrolled along";
    Key(SDLK_UP);
    expectFocusOnRow(rows[6]);
    Key(SDLK_UP);
    Key(SDLK_UP);
    expectFocusOnRow(rows[4]);
    Frames(5);
    Shot keys(Shoot("free-play-keys"));
    ASSERT_TRUE(keys.ok());

    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntil([this] { return InScene(kPlaySceneName); }, 600));
    EXPECT_EQ(LevelController::ins->GetCurrentSong()->id, opened);
    EXPECT_EQ(LevelController::ins->gameMode, GameMode::FreePlay);
}

}  // namespace
