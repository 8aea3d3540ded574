// A custom song in a real play session: each onset becomes one note that crosses the judge
// line when the song reaches the onset, so it is seen where it is heard.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "catalogue/rhythm_data.h"
#include "support/play_fixture.h"

namespace {

using play_test::kDt;
using play_test::PlaySession;

TEST(OnsetPlay, EveryOnsetIsOneNoteThatCrossesTheLineWhenTheOnsetIsHeard) {
    const std::vector<std::pair<float, float>> onsets = {
        {0.8f, 1.0f}, {2.0f, 2.0f}, {2.0f, 3.0f}, {3.1f, 0.5f}, {4.25f, 6.0f}, {6.7f, 1.0f}, {8.05f, 3.0f}};
    PlaySession s({.songId = "nova-reyes_first-light", .beforeStart = [&](GameController&) {
                       LevelController& levels = *LevelController::ins.Get();
                       levels.customSongData = std::make_shared<RhythmData>(
                           eng::RhythmAnalysis::FromLists(onsets, {0.5f, 1.0f, 1.5f}, 120, 10.0f));
                       levels.customAudioClip = play_test::Silence(10.0f);
                   }});
    ASSERT_TRUE(s.ok());
    GameController& gc = s.gc();
    EXPECT_EQ(s.clock().bpm, 120);
    std::map<int, float> crossedAt;  // boxID -> song position in the frame it crossed
    const bool ended = s.RunUntil([&] {
        for (BoxBase* box : s.Notes())
            if (!crossedAt.count(box->rules.boxID) && box->Y() <= gc.JudgeLineY())
                crossedAt[box->rules.boxID] = s.SongPosition();
        return gc.gameState() == GameState::PRE_GAME_OVER;
    });
    ASSERT_TRUE(ended) << "the song ends with its clip";
    EXPECT_EQ(gc.spawnedCount, static_cast<int>(onsets.size()));
    ASSERT_EQ(crossedAt.size(), onsets.size());
    for (const auto& [id, position] : crossedAt) {
        const float heard = onsets[static_cast<size_t>(id - 1)].first;
        // The two onsets of one frame stand at the first one's height: here they are equal.
        EXPECT_LE(std::fabs(position - heard), kDt + 1e-3f) << "note " << id << " heard at " << heard;
    }
    EXPECT_EQ(gc.judge().missCount, 0) << "test mode touches every note";
}

}  // namespace
