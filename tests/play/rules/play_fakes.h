#pragma once
// A play for the rule tests: real judge, health and shared values, with the note events
// recorded as text lines in the order raised, and the note's drawing recorded too.
#include <string>
#include <vector>

#include "core/game_constants.h"
#include "engine/object/signal.h"
#include "play/rules/health.h"
#include "play/rules/judge.h"
#include "play/rules/note_rules.h"

// "hit op long lane3 anim2 PERFECT x2", "end lane1 score9", "miss lane0 score0", "wrong lane2":
// the kind, the side and length, the lane, then what the kind carries.
inline std::string Describe(const NoteEvent& e) {
    static const char* kinds[] = {"hit", "end", "miss", "wrong"};
    static const char* grades[] = {"PERFECT", "GOOD", "COOL", "BAD"};
    std::string s = kinds[static_cast<int>(e.kind)];
    if (e.isOpponent) s += " op";
    if (e.isLong) s += " long";
    s += " lane" + std::to_string(e.lane);
    if (e.kind == NoteEvent::Kind::Hit) s += " anim" + std::to_string(e.animIndex);
    if (e.judged)
        s += std::string(" ") + grades[static_cast<int>(e.grade)] + " x" + std::to_string(e.combo);
    if ((e.kind == NoteEvent::Kind::End || e.kind == NoteEvent::Kind::Miss) && !e.isOpponent)
        s += " score" + std::to_string(e.score);
    return s;
}

struct RecordingEvents {
    eng::Signal<const NoteEvent&> onNote;
    std::vector<NoteEvent> events;
    std::vector<std::string> log;
    eng::Connection recording = onNote.Connect([this](const NoteEvent& e) {
        events.push_back(e);
        log.push_back(Describe(e));
    });
};

struct RecordingDrawing : NoteDrawing {
    std::vector<std::string> log;
    int pooled = 0;
    int atLine = 0;
    float lastHeldLength = -1.0f;
    void ShowHead(bool shown) override { log.push_back(shown ? "head on" : "head off"); }
    void StartHeldBody() override { log.push_back("held body"); }
    void ShrinkHeldBody(float length) override { lastHeldLength = length; }
    void HideHeldBody() override { log.push_back("held body off"); }
    void ReturnToPool() override { ++pooled; }
    void ReachedJudgeLine() override { ++atLine; }
};

struct TestPlay {
    JudgeRules judge;
    HealthRules health;
    NoteShared shared;
    RecordingEvents feedback;
    int deaths = 0;
    NotePlay play{judge, health, shared, feedback.onNote, GameConstants::LINEPOSY,
                  DifficultMode::normal, 1.0f};

    TestPlay() {
        GameConstants::ResetToDefaults();
        play.lineY = GameConstants::LINEPOSY;
        health.onDie = [this] { ++deaths; };
        health.Reset(1.0f);  // 15 of 30
    }
    ~TestPlay() { GameConstants::ResetToDefaults(); }
};
