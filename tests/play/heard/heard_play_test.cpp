// A player who presses on what they hear, through the real touch path, plays every built-in
// song without a miss, with the speakers 0 or 40 ms behind the mixer: each note is at the
// judge line when its sound reaches the player.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/builtin_songs.h"
#include "engine/audio/audio_device.h"
#include "engine/input/scripted_input.h"
#include "support/play_fixture.h"

namespace {

using play_test::kDt;
using play_test::PlaySession;

struct Case {
    std::string song;
    int latencyMs;
};

class HeardPlayTest : public testing::TestWithParam<Case> {};

TEST_P(HeardPlayTest, APlayerPressingOnTheHeardSoundMissesNothing) {
    const Case c = GetParam();
    PlaySession s({.songId = c.song, .testMode = false});
    ASSERT_TRUE(s.ok());
    auto* device = dynamic_cast<eng::NullAudioDevice*>(&eng::AudioOutput());
    ASSERT_NE(device, nullptr);
    const double latency = c.latencyMs / 1000.0;
    device->SetOutputLatency(latency);
    eng::ScriptedInput& in = eng::ScriptedInput::Install();
    GameController& gc = s.gc();
    int missesOrWrongTaps = 0;
    auto sub = gc.onMissOrWrongTapBox.Subscribe([&](BoxBase*) { ++missesOrWrongTaps; });

    // The sound of chart entry k is at start_time + DTPMUSIC + DTCDEF in the song's audio.
    const auto sections = s.ChartSections();
    const double lead = double(GameConstants::DTPMUSIC) + double(GameConstants::DTCDEF);
    size_t next = 0;
    struct Finger {
        bool down = false;
        double upAt = 0;  // heard song time
    };
    std::map<int, Finger> fingers;  // by lane
    int pressed = 0;
    double worstOffset = 0;  // seconds the note stood off the line when its sound was heard
    int worstId = 0;

    const bool ended = s.RunUntil(
        [&] {
            const eng::AudioSource* inst = s.clock().player()->instrumentalSource();
            if (!inst->isPlaying()) return gc.gameState() == GameState::PRE_GAME_OVER;
            const double heard = inst->time() - latency;  // what leaves the speakers now
            for (auto& [lane, f] : fingers)
                if (f.down && heard >= f.upAt) {
                    in.Up(lane);
                    f.down = false;
                }
            while (next < sections.size() && heard >= sections[next]->start_time + lead) {
                const ChartSection& section = *sections[next];
                const int id = static_cast<int>(++next);
                BoxBase* box = nullptr;
                for (BoxBase* b : s.Notes())
                    if (b->rules.boxID == id) box = b;
                if (!box || box->rules.isOpponent) continue;
                const double offset = (box->Y() - gc.JudgeLineY()) / gc.boxSpeed();
                if (std::fabs(offset) > std::fabs(worstOffset)) worstOffset = offset, worstId = id;
                const int lane = box->rules.lane;
                const eng::Vec2 at = gc.mainCamera->WorldToScreenPoint(
                    {gc.defaulBoxPos[static_cast<size_t>(lane)]->transform().position().x,
                     gc.JudgeLineY(), 0.0f});
                Finger& f = fingers[lane];
                if (f.down) {
                    in.Up(lane);
                    in.AtFrame(eng::Time::frameCount() + 2).Down(lane, at).Next();
                } else {
                    in.Down(lane, at);
                }
                f.down = true;
                f.upAt = heard + section.length + kDt;
                ++pressed;
            }
            return gc.gameState() == GameState::PRE_GAME_OVER || gc.gameState() == GameState::GAME_OVER;
        },
        60 * 60 * 5);
    ASSERT_TRUE(ended);
    EXPECT_EQ(gc.gameState(), GameState::PRE_GAME_OVER) << "the song played to its end";
    EXPECT_GT(pressed, 10);
    EXPECT_EQ(gc.judge().missCount, 0);
    EXPECT_EQ(missesOrWrongTaps, 0) << "misses and wrong taps";
    EXPECT_EQ(gc.judge().judgedCount, pressed);
    // Heard in this frame, so the note has just reached the line: within a frame, with room
    // for the float drift of a long scroll (40 ms of unhandled latency shows as 50 ms).
    EXPECT_LE(std::fabs(worstOffset), 1.5 * kDt)
        << "note " << worstId << " stood " << worstOffset * 1000 << " ms off the line when heard";
}

std::vector<Case> Cases() {
    std::vector<Case> out;
    std::vector<std::string> songs{std::string(core::kTutorialSongId)};
    for (auto id : core::kBuiltinSongIds) songs.emplace_back(id);
    for (const auto& song : songs)
        for (int latency : {0, 40}) out.push_back({song, latency});
    return out;
}

INSTANTIATE_TEST_SUITE_P(BuiltInSongs, HeardPlayTest, testing::ValuesIn(Cases()),
                         [](const auto& info) {
                             std::string name = info.param.song + "_" +
                                                std::to_string(info.param.latencyMs) + "ms";
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
