// What a play tells the rest of the game: a song start raises the song-start count, removes
// the loading overlay and sends the start progression event; losing sends the fail event with
// the score; play hides the banner and the song's end shows it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "core/play_counter.h"
#include "engine/platform/adverts.h"
#include "engine/platform/loading_overlay.h"
#include "support/play_fixture.h"
#include "support/recording_analytics.h"
#include "support/scene_flow_fakes.h"

namespace {

using play_test::Entry;
using play_test::PlaySession;

class FlowHooks : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SetLoadingOverlayProvider([this] { return &overlay; });
        eng::SetAdvertServiceProvider([this] { return &adverts; });
    }
    void TearDown() override {
        eng::SetLoadingOverlayProvider(nullptr);
        eng::SetAdvertServiceProvider(nullptr);
    }
    PlaySession Session(float clipSeconds) {
        return PlaySession({.songId = "nova-reyes_first-light",
                            .timeMoving = 1.25f,
                            .stageChart = play_test::ChartText({{1.0f, 0}}),
                            .stageClipSeconds = clipSeconds});
    }
    std::vector<eng::AnalyticsEvent> Progressions() const {
        std::vector<eng::AnalyticsEvent> out;
        for (const auto& e : analytics.events())
            if (e.kind == eng::AnalyticsEvent::Kind::Progression) out.push_back(e);
        return out;
    }

    test_support::RecordedAnalytics analytics;
    test_support::RecordingOverlay overlay;
    test_support::ScriptedAdverts adverts;
};

TEST_F(FlowHooks, SongStartCountsRemovesTheOverlayAndReportsTheStart) {
    PlaySession s = Session(4.0f);
    ASSERT_TRUE(s.RunUntilPlaying());
    const int song = LevelController::ins->currentSongId;
    EXPECT_EQ(PlayCounter::GetPlaySongCount(), 1);
    EXPECT_THAT(overlay.calls, ::testing::ElementsAre("end"));
    // Play hides the banner; the end of the song shows it again.
    EXPECT_THAT(adverts.banner, ::testing::ElementsAre("hide"));
    EXPECT_EQ(Progressions(), (std::vector<eng::AnalyticsEvent>{eng::ProgressionEvent(
                                  "start", "song_index_" + std::to_string(song))}));

    ASSERT_TRUE(s.RunUntil([&] { return s.gc().gameState() == GameState::PRE_GAME_OVER; }, 2000));
    EXPECT_THAT(adverts.banner, ::testing::ElementsAre("hide", "show"));
}

// Also for a song that stands first in the list (an event, or weeks in another order): only
// the tutorial song goes unreported, whatever its place.
TEST_F(FlowHooks, LosingReportsTheFailWithTheScore) {
    for (const bool first : {false, true}) {
        SCOPED_TRACE(first ? "first in the list" : "where the catalogue has it");
        analytics.Clear();
        PlaySession s({.songId = "nova-reyes_first-light",
                       .timeMoving = 1.25f,
                       .stageChart = play_test::ChartText({{1.0f, 0}}),
                       .stageClipSeconds = 30.0f,
                       .beforeStart = [first](GameController&) {
                           LevelController& levels = *LevelController::ins;
                           if (!first) return;
                           std::swap(levels.listSong[0], levels.listSong[levels.currentSongId]);
                           levels.currentSongId = 0;
                       }});
        GameController& gc = s.gc();
        ASSERT_TRUE(s.RunUntilPlaying());
        gc.health().health = 1;
        gc.health().Decrease(1);
        s.Frames(3);
        ASSERT_EQ(gc.gameState(), GameState::GAME_OVER);
        const int song = LevelController::ins->currentSongId;
        EXPECT_EQ(song == 0, first);
        ASSERT_EQ(Progressions().size(), 2u);
        EXPECT_EQ(Progressions().back(),
                  eng::ProgressionEvent("fail", "song_index_" + std::to_string(song), gc.judge().score));
    }
}

}  // namespace
