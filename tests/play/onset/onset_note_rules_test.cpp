// Notes from a player's own audio: the lane from each onset's strength, the side from the
// singing turn and the swaps, opponent notes hidden close after a player note, and every onset
// spawned exactly once however the frames step.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "core/game_constants.h"
#include "play/rules/onset_note_rules.h"

namespace {

using eng::RhythmAnalysis;

constexpr float kLead = 0.225f;

// Beats every half second from 1 s on.
std::vector<float> Beats(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(1.0f + 0.5f * static_cast<float>(i));
    return out;
}

TEST(OnsetDirections, FollowTheStrengthRangeAsItWidens) {
    GameConstants::ResetToDefaults();
    struct Step {
        float strength;
        int turn;
        int direction;
    };
    // The range stays 1 wide until a strength 4 above its low end widens it to that strength.
    const Step steps[] = {{0.5f, 0, 2}, {2.0f, 0, 0}, {3.0f, 0, 0}, {6.0f, 0, 0}, {3.0f, 0, 2}};
    OnsetNoteRules rules;
    for (const Step& s : steps) EXPECT_EQ(rules.Direction(s.strength, s.turn), s.direction) << s.strength;
    EXPECT_EQ(rules.maxOnsetStrength, 6.0f);
    EXPECT_EQ(rules.minOnsetStrength, 0.0f);

    // Odd turns use all eight directions.
    OnsetNoteRules odd;
    EXPECT_EQ(odd.Direction(0.5f, 1), 2);  // 50 mod 8
    EXPECT_EQ(odd.Direction(3.0f, 1), 4);  // 300 mod 8
    // Outside values give a direction, never a crash or an overflow.
    OnsetNoteRules wild;
    for (float s : {1e30f, -1e30f, NAN, INFINITY}) {
        const int d = wild.Direction(s, 1);
        EXPECT_GE(d, 0);
        EXPECT_LT(d, 8);
    }
}

TEST(OnsetSidesTable, TurnParitySwapAndDataSwapDecideTheSide) {
    GameConstants::ResetToDefaults();
    struct Row {
        int beatsHeard;
        bool swap, dataSwap;
        bool player;
    };
    const Row rows[] = {
        {1, false, false, true},  {20, false, false, false}, {1, true, false, false},
        {20, true, false, true},  {1, false, true, false},   {20, false, true, true},
        {1, true, true, true},    {20, true, true, false},   {40, false, false, true},
    };
    for (const Row& r : rows) {
        // The onset is heard just after the last of the beats heard.
        const float at = 1.0f + 0.5f * static_cast<float>(r.beatsHeard - 1) + 0.01f;
        const RhythmAnalysis data = RhythmAnalysis::FromLists({{at, 1.0f}}, Beats(100), 120);
        OnsetNoteRules rules;
        float lastPlayerNoteEnd = -10.0f;
        std::vector<OnsetNote> out;
        rules.Generate(data, at - kLead, kLead, {r.swap, r.dataSwap, true}, lastPlayerNoteEnd, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].isPlayerNote, r.player)
            << r.beatsHeard << " beats, swap " << r.swap << ", data swap " << r.dataSwap;
    }
}

TEST(OnsetVisibility, AnOpponentNoteTooSoonAfterAPlayerNoteIsHidden) {
    GameConstants::ResetToDefaults();
    // The player's turn ends with the 16th beat (at 8.5 s); the opponent's onsets follow.
    struct Case {
        float gap;
        bool setting;
        bool shown;
    };
    const Case cases[] = {{0.4f, true, false}, {0.6f, true, true}, {0.6f, false, false}};
    for (const Case& c : cases) {
        const float player = 8.4f, opponent = 8.4f + c.gap;
        const RhythmAnalysis data = RhythmAnalysis::FromLists({{player, 1}, {opponent, 1}}, Beats(40), 120);
        OnsetNoteRules rules;
        float lastPlayerNoteEnd = -10.0f;
        std::vector<OnsetNote> first, second;
        rules.Generate(data, player - kLead, kLead, {false, false, c.setting}, lastPlayerNoteEnd, first);
        rules.Generate(data, opponent - kLead, kLead, {false, false, c.setting}, lastPlayerNoteEnd, second);
        ASSERT_EQ(first.size(), 1u);
        ASSERT_EQ(second.size(), 1u);
        EXPECT_TRUE(first[0].isPlayerNote);
        EXPECT_FALSE(second[0].isPlayerNote);
        EXPECT_TRUE(first[0].isShown);
        EXPECT_EQ(second[0].isShown, c.shown) << "gap " << c.gap << ", setting " << c.setting;
        EXPECT_FLOAT_EQ(lastPlayerNoteEnd, player - kLead);
    }
}

TEST(OnsetFrames, OnsetsOfOneFrameAreOneBatchPlacedToBeHeardAtTheLine) {
    GameConstants::ResetToDefaults();
    const RhythmAnalysis data = RhythmAnalysis::FromLists({{1.00f, 1}, {1.01f, 2}, {1.012f, 3}}, Beats(8), 120);
    OnsetNoteRules rules;
    float lastPlayerNoteEnd = -10.0f;
    std::vector<OnsetNote> out;
    rules.Generate(data, 1.02f - kLead, kLead, {}, lastPlayerNoteEnd, out);
    ASSERT_EQ(out.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[static_cast<size_t>(i)].index, i);
    EXPECT_FLOAT_EQ(out[0].startTime, 1.00f - kLead);
}

// Every onset spawned exactly once, whatever the steps: jittered frames, frames that stand
// still, and steps back of the song position.
TEST(OnsetFrames, EveryOnsetIsSpawnedOnceUnderJitteredAndBackwardSteps) {
    GameConstants::ResetToDefaults();
    std::vector<std::pair<float, float>> list;
    for (int i = 0; i < 400; ++i) list.push_back({0.3f + 0.0731f * static_cast<float>(i), 1.0f});
    list.push_back({5.0f, 1.0f});  // two at one time
    list.push_back({5.0f, 2.0f});
    const RhythmAnalysis data = RhythmAnalysis::FromLists(list, Beats(80), 120);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> step(-0.03f, 0.05f);
    OnsetNoteRules rules;
    float lastPlayerNoteEnd = -10.0f;
    std::map<float, int> spawned;
    std::vector<OnsetNote> out;
    for (float chartTime = -kLead; chartTime < 32.0f; chartTime += step(rng)) {
        rules.Generate(data, chartTime, kLead, {}, lastPlayerNoteEnd, out);
        for (const OnsetNote& n : out) ++spawned[n.startTime];
    }
    rules.Generate(data, 40.0f, kLead, {}, lastPlayerNoteEnd, out);
    for (const OnsetNote& n : out) ++spawned[n.startTime];
    ASSERT_EQ(spawned.size(), 401u);
    for (const auto& [t, n] : spawned) EXPECT_EQ(n, t == 5.0f - kLead ? 2 : 1) << t;
}

}  // namespace
