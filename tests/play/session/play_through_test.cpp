// A built-in song played headless in test mode from the countdown to its end: every chart note
// crosses the judge line within one frame of the song reaching its time plus the offsets and
// the stored note delay.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "support/play_fixture.h"

namespace {

using play_test::kDt;
using play_test::PlaySession;
using play_test::PlaySetup;

enum class Pause { None, MidSong };

struct Case {
    float timeMoving;
    float delayMs;
    Pause pause;
};

class PlayThroughTest : public testing::TestWithParam<Case> {};

TEST_P(PlayThroughTest, EveryNoteCrossesTheJudgeLineWhenTheSongReachesItsTime) {
    const Case c = GetParam();
    PlaySession s({.songId = "tutorial", .noteDelayMs = c.delayMs, .timeMoving = c.timeMoving});
    ASSERT_TRUE(s.ok());
    GameController& gc = s.gc();
    ASSERT_NEAR(gc.timeMoving, c.timeMoving, 1e-4f);
    const auto sections = s.ChartSections();
    ASSERT_EQ(static_cast<int>(sections.size()), s.clock().levelData().numNote);
    ASSERT_GT(sections.size(), 10u);

    const float offset = GameConstants::DTPMUSIC + GameConstants::DTCDEF + c.delayMs / 1000.0f;
    std::map<int, float> crossedAt;  // boxID -> song position in the frame it crossed
    auto record = [&] {
        const float line = gc.JudgeLineY();
        for (BoxBase* box : s.Notes())
            if (!crossedAt.count(box->rules.boxID) && box->Y() <= line)
                crossedAt[box->rules.boxID] = s.SongPosition();
    };

    bool paused = false;
    int pausedFrames = 0;
    const bool ended = s.RunUntil(
        [&] {
            record();
            if (c.pause == Pause::MidSong && !paused && s.SongPosition() > 12.0f) {
                gc.PauseGame();
                paused = gc.gameState == GameState::PAUSE;
            }
            if (paused && gc.gameState == GameState::PAUSE && ++pausedFrames == 90) gc.ResumeGame();
            return gc.gameState == GameState::PRE_GAME_OVER;
        },
        20000);
    ASSERT_TRUE(ended) << "the song ends; state " << static_cast<int>(gc.gameState) << " at "
                       << s.SongPosition() << " s, play time " << gc.playTime << ", started "
                       << gc.isStarted << ", audio " << s.clock().CanStartGame();
    if (c.pause != Pause::None) {
        EXPECT_TRUE(paused);
    }

    EXPECT_EQ(gc.spawnedCount, static_cast<int>(sections.size()));
    ASSERT_EQ(crossedAt.size(), sections.size()) << "every chart note crossed the line";
    for (const auto& [id, position] : crossedAt) {
        const float due = sections[static_cast<size_t>(id - 1)]->start_time + offset;
        EXPECT_LE(std::fabs(position - due), kDt + 1e-3f)
            << "note " << id << " due at " << due << " crossed at " << position;
    }
    EXPECT_EQ(gc.passedCount(), static_cast<int>(sections.size()));
}

INSTANTIATE_TEST_SUITE_P(Timings, PlayThroughTest,
                         testing::Values(Case{1.25f, 0.0f, Pause::None},
                                         Case{4.0f, 0.0f, Pause::None},
                                         Case{1.25f, -50.0f, Pause::None},
                                         Case{1.25f, 50.0f, Pause::None},
                                         Case{4.0f, -50.0f, Pause::None},
                                         Case{4.0f, 50.0f, Pause::None},
                                         Case{1.25f, 0.0f, Pause::MidSong},
                                         Case{4.0f, 50.0f, Pause::MidSong}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return "case" + std::to_string(info.index);
                         });

}  // namespace
