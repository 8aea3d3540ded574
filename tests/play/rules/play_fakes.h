#pragma once
// A play for the rule tests: real judge, health and shared values, with the controller's and
// the note's presentation recorded as text lines in call order.
#include <string>
#include <vector>

#include "core/game_constants.h"
#include "play/rules/health.h"
#include "play/rules/judge.h"
#include "play/rules/note_rules.h"

struct RecordingFeedback : NoteFeedback {
    std::vector<std::string> log;
    bool playing = true;
    int focusAsks = 0;

    bool isPlaying() const override { return playing; }
    void TruePressButton(bool op) override { log.push_back(op ? "press op" : "press"); }
    void PlayEffectByState(HitState s, const std::string& suffix) override {
        log.push_back("popup " + std::to_string(static_cast<int>(s)) + suffix);
    }
    void addTouchEffect(eng::Vec3, int lane) override { log.push_back("burst " + std::to_string(lane)); }
    void PlayTouchAnim(int lane) override { log.push_back("tap anim " + std::to_string(lane)); }
    void StartLoopTouchAnim(int lane) override { log.push_back("loop start " + std::to_string(lane)); }
    void StopLoopTouchAnime(int lane) override { log.push_back("loop stop " + std::to_string(lane)); }
    void Sing(bool op, int a) override { log.push_back(std::string(op ? "op " : "my ") + "sing " + std::to_string(a)); }
    void SingLongStart(bool op, int a) override {
        log.push_back(std::string(op ? "op " : "my ") + "long start " + std::to_string(a));
    }
    void SingLongEnd(bool op, int a) override {
        log.push_back(std::string(op ? "op " : "my ") + "long end " + std::to_string(a));
    }
    void UpdateScoreInfo() override { log.push_back("hud"); }
    void RaiseMissOrWrongTap() override { log.push_back("miss event"); }
    void UpdateFocusOnNote(NoteRules&, NoteDrawing&) override { ++focusAsks; }
};

struct RecordingDrawing : NoteDrawing {
    std::vector<std::string> log;
    int pooled = 0;
    float lastHeldLength = -1.0f;
    void ShowHead(bool shown) override { log.push_back(shown ? "head on" : "head off"); }
    void StartHeldBody() override { log.push_back("held body"); }
    void ShrinkHeldBody(float length) override { lastHeldLength = length; }
    void HideHeldBody() override { log.push_back("held body off"); }
    void ReturnToPool() override { ++pooled; }
};

struct TestPlay {
    JudgeRules judge;
    HealthRules health;
    NoteShared shared;
    RecordingFeedback feedback;
    int deaths = 0;
    NotePlay play{judge, health, shared, feedback, GameConstants::LINEPOSY, DifficultMode::normal, 1.0f};

    TestPlay() {
        GameConstants::ResetToDefaults();
        play.lineY = GameConstants::LINEPOSY;
        health.onDie = [this] { ++deaths; };
        health.Reset(1.0f);  // 15 of 30
    }
    ~TestPlay() { GameConstants::ResetToDefaults(); }
};
