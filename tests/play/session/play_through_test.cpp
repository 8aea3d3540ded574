// A built-in song played headless in test mode from the countdown to its end: every chart note
// crosses the judge line within one frame of the song reaching its time plus the offsets and
// the stored note delay, also after a pause and after a stall of the game's frames.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "support/play_fixture.h"
#include "support/test_names.h"

namespace {

using play_test::kDt;
using play_test::PlaySession;
using play_test::PlaySetup;

// Stall: the game misses 0.6 s while the song plays on; the frame after it is given the
// desktop's capped frame time.
enum class Pause { None, MidSong, Stall };
constexpr float kStall = 0.6f;
constexpr float kCappedFrame = 0.25f;

struct Case {
    float timeMoving;
    float delayMs;
    Pause pause;
};

class PlayThroughTest : public testing::TestWithParam<Case> {};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    static constexpr const char* kPause[] = {"", "_paused", "_stalled"};
    return test_support::CaseName("moving_" + std::to_string(c.timeMoving).substr(0, 4) +
                                  "s_delay_" + (c.delayMs < 0 ? "minus" : "") +
                                  std::to_string(std::abs(static_cast<int>(c.delayMs))) + "ms" +
                                  kPause[static_cast<int>(c.pause)]);
}

TEST_P(PlayThroughTest, EveryNoteCrossesTheJudgeLineWhenTheSongReachesItsTime) {
    const Case c = GetParam();
    PlaySession s({.songId = "tutorial", .noteDelayMs = c.delayMs, .timeMoving = c.timeMoving});
    ASSERT_TRUE(s.ok());
    GameController& gc = s.gc();
    ASSERT_NEAR(gc.motion().timeMoving, c.timeMoving, 1e-4f);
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
    float stallFrom = -1.0f;
    const bool ended = s.RunUntil(
        [&] {
            record();
            if (c.pause == Pause::Stall && stallFrom < 0.0f && s.SongPosition() > 12.0f) {
                stallFrom = s.SongPosition();
                s.clock().SetTimePlayMusic(stallFrom + kStall - kCappedFrame);
                s.Frame(kCappedFrame);
                record();
            }
            if (c.pause == Pause::MidSong && !paused && s.SongPosition() > 12.0f) {
                gc.motion().PauseGame();
                paused = gc.gameState() == GameState::PAUSE;
            }
            if (paused && gc.gameState() == GameState::PAUSE && ++pausedFrames == 90) gc.motion().ResumeGame();
            return gc.gameState() == GameState::PRE_GAME_OVER;
        },
        20000);
    ASSERT_TRUE(ended) << "the song ends; state " << static_cast<int>(gc.gameState()) << " at "
                       << s.SongPosition() << " s, play time " << gc.playTime << ", started "
                       << gc.motion().isStarted << ", audio " << s.clock().CanStartGame();
    if (c.pause == Pause::MidSong) {
        EXPECT_TRUE(paused);
    }
    if (c.pause == Pause::Stall) {
        ASSERT_GT(stallFrom, 0.0f);
    }

    EXPECT_EQ(gc.spawnedCount, static_cast<int>(sections.size()));
    for (int id = 1; id <= static_cast<int>(sections.size()); ++id) {
        const float due = sections[static_cast<size_t>(id - 1)]->start_time + offset;
        // A note due while the game stood still crosses (or has even left) by the frame after.
        if (stallFrom > 0.0f && due > stallFrom && due <= stallFrom + kStall) continue;
        ASSERT_TRUE(crossedAt.count(id)) << "note " << id << " crossed the line";
        EXPECT_LE(std::fabs(crossedAt[id] - due), kDt + 1e-3f)
            << "note " << id << " due at " << due << " crossed at " << crossedAt[id];
    }
    EXPECT_EQ(gc.field().shared.passedCount, static_cast<int>(sections.size()));
}

INSTANTIATE_TEST_SUITE_P(Timings, PlayThroughTest,
                         testing::Values(Case{1.25f, 0.0f, Pause::None},
                                         Case{4.0f, 0.0f, Pause::None},
                                         Case{1.25f, -50.0f, Pause::None},
                                         Case{1.25f, 50.0f, Pause::None},
                                         Case{4.0f, -50.0f, Pause::None},
                                         Case{4.0f, 50.0f, Pause::None},
                                         Case{1.25f, 0.0f, Pause::MidSong},
                                         Case{4.0f, 50.0f, Pause::MidSong},
                                         Case{1.25f, 0.0f, Pause::Stall},
                                         Case{4.0f, 50.0f, Pause::Stall}),
                         CaseName);

}  // namespace
