#pragma once
// Small charts given to the default stage, and fingers placed through the play camera, for the
// touch and judging tests of a real play session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/scripted_input.h"
#include "support/play_fixture.h"

namespace judging_test {

using play_test::kDt;
using play_test::PlaySession;

// Not the tutorial: that one cannot be lost and has its own lessons.
inline constexpr const char* kSong = "nova-reyes_first-light";
inline constexpr float kSpeed = 8.0f;  // world units per second

struct ChartNote {
    float time;  // seconds
    int lane;
    bool player = true;
    float length = 0.0f;  // seconds of hold; 0 for a tap
};

// One note per group, in the order given.
inline std::string ChartText(const std::vector<ChartNote>& notes) {
    nlohmann::json groups = nlohmann::json::array();
    int num = 0;
    for (const ChartNote& n : notes) {
        nlohmann::json section = {
            {"num", ++num},
            {"note_id", n.lane},
            {"mustHitSection", n.player},
            {"length", n.length},
            {"size_y", 1.6},
            {"start_time", n.time},
            {"notes", {{{"note_id", n.lane}, {"start_time", n.time}, {"length", n.length},
                        {"vol", 1.0}, {"sub_size_y", 0.0}}}},
            {"extra_notes", nlohmann::json::array()},
        };
        groups.push_back(nlohmann::json::array({section}));
    }
    nlohmann::json chart = {
        {"songName", "Judging"}, {"singer", "Test"}, {"bpm", 120}, {"speed_offset", 0.0},
        {"num_note", static_cast<int>(notes.size())}, {"min_length", 0}, {"max_length", 60000},
        {"score_star_1", 1}, {"score_star_2", 2}, {"score_star_3", 3},
        {"track_1", {{{"segment_name", "all"}, {"start_time", 0}, {"end_time", 60000},
                      {"speed", 1.0}, {"offset_time", 0}, {"notes", groups}}}},
    };
    return chart.dump();
}

// A session of kSong on the default stage with this chart, at kSpeed, not in test mode, with
// scripted fingers, run until play has begun.
class JudgingSession {
public:
    explicit JudgingSession(const std::vector<ChartNote>& notes, play_test::PlaySetup setup = {})
        : s_(Setup(notes, std::move(setup))), in_(eng::ScriptedInput::Install()) {
        if (!s_.ok()) return;
        s_.gc().motion().ChangeSpeed(kSpeed);
        playing_ = s_.RunUntilPlaying();
    }

    bool ok() const { return s_.ok() && playing_ && s_.gc().boxSpeed() == kSpeed; }
    PlaySession& session() { return s_; }
    GameController& gc() { return s_.gc(); }
    eng::ScriptedInput& input() { return in_; }

    // boxIDs count from 1 in chart order.
    BoxBase* Note(int boxID) const {
        for (BoxBase* b : s_.Notes())
            if (b->rules.boxID == boxID && b->gameObject().activeSelf()) return b;
        return nullptr;
    }
    float Line() const { return s_.gc().JudgeLineY(); }
    float LaneX(int lane) const {
        return s_.gc().defaulBoxPos[static_cast<size_t>(lane)]->transform().position().x;
    }
    // The screen point over a world point, as a finger reports it.
    eng::Vec2 Screen(float x, float y) const {
        return s_.gc().mainCamera->WorldToScreenPoint({x, y, 0.0f});
    }
    eng::Vec2 AtLine(int lane, float aboveLine = 0.0f) const {
        return Screen(LaneX(lane), Line() + aboveLine);
    }

    // Runs until the next frame will see the note's start `distance` or less above the line
    // (below it when negative): a finger put down now lands in that frame.
    bool RunUntilNoteAt(int boxID, float distance) {
        const float step = kSpeed * kDt;
        return s_.RunUntil(
            [&] {
                BoxBase* b = Note(boxID);
                return b && b->Y() - step <= Line() + distance;
            },
            3000);
    }
    void Frame() { s_.Frame(); }
    void Frames(int n) { s_.Frames(n); }

private:
    static play_test::PlaySetup Setup(const std::vector<ChartNote>& notes, play_test::PlaySetup setup) {
        setup.songId = kSong;
        setup.testMode = false;
        const std::string text = ChartText(notes);
        auto user = setup.beforeStart;
        setup.beforeStart = [text, user](GameController& gc) {
            gc.mapData->noteDatas = {text, text, text};
            if (user) user(gc);
        };
        return setup;
    }

    PlaySession s_;
    eng::ScriptedInput& in_;
    bool playing_ = false;
};

}  // namespace judging_test
