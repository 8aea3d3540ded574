// The play HUD's rules, without an engine: the judgement popup's word, colours and scale frame by
// frame, a miss popping in, holding, fading and giving way to a later judgement, and the
// message of a song that cannot be played, wrapped for its panel.
#include "play/stage/play_view_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kDt = 0.05f;

TEST(JudgementPopupRules, ShowsTheEffectsWordInItsColourWithTheComboAtTheSameFade) {
    JudgementPopupRules rules;
    EXPECT_FALSE(rules.Step(kDt, nullptr).shown) << "nothing judged yet";
    struct Case {
        HitState state;
        const char* word;
    } cases[] = {{HitState::PERFECT, "PERFECT"}, {HitState::GOOD, "GOOD"}, {HitState::COOL, "COOL"}, {HitState::BAD, "BAD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const ShownJudgement shown{c.state, 0.4f, " x12", true, 1.2f, 1.1f};
        const JudgementPopup p = rules.Step(kDt, &shown);
        ASSERT_TRUE(p.shown);
        EXPECT_EQ(p.word, c.word);
        PopupColour want = JudgementPopupRules::WordColour(c.state);
        want.a = 0.4f;
        EXPECT_EQ(p.wordColour, want);
        EXPECT_EQ(p.combo, " x12");
        EXPECT_TRUE(p.comboColoured);
        EXPECT_EQ(p.comboColour, (PopupColour{1, 1, 1, 0.4f}));
        EXPECT_TRUE(p.scaled);
        EXPECT_FLOAT_EQ(p.scaleX, 1.2f);
        EXPECT_FLOAT_EQ(p.scaleY, 1.1f);
    }
    // A fade beyond 0..1 is clamped; a word without a scale leaves the popup's as it is.
    const ShownJudgement bright{HitState::GOOD, 1.7f, "", false};
    const JudgementPopup p = rules.Step(kDt, &bright);
    EXPECT_FLOAT_EQ(p.wordColour.a, 1.0f);
    EXPECT_FALSE(p.scaled);
    EXPECT_NE(JudgementPopupRules::WordColour(HitState::PERFECT), JudgementPopupRules::WordColour(HitState::BAD));
}

TEST(JudgementPopupRules, AMissPopsInHoldsFadesAndThenGivesWayToTheEffectsWord) {
    JudgementPopupRules rules;
    const ShownJudgement good{HitState::GOOD, 1, " x3", true, 1, 1};
    rules.Miss();
    // Frame by frame from the miss: its age, how opaque, and how large it is.
    struct Frame {
        float age, alpha, scale;
    } frames[] = {{0.05f, 1, 1.175f}, {0.1f, 1, 1}, {0.7f, 1, 1}, {0.9f, 0.5f, 1}};
    float age = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.age);
        const JudgementPopup p = rules.Step(f.age - age, &good);  // the miss wins over the word
        age = f.age;
        ASSERT_TRUE(p.shown);
        EXPECT_EQ(p.word, "MISS");
        EXPECT_EQ(p.combo, "") << "a miss has no combo";
        EXPECT_FALSE(p.comboColoured);
        EXPECT_NEAR(p.wordColour.a, f.alpha, 1e-4f);
        EXPECT_GT(p.wordColour.r, 2 * p.wordColour.g) << "red";
        ASSERT_TRUE(p.scaled);
        EXPECT_NEAR(p.scaleX, f.scale, 1e-4f);
        EXPECT_NEAR(p.scaleY, f.scale, 1e-4f);
    }
    // Past pop, hold and fade the effect's word shows again, in the same frame.
    const JudgementPopup after = rules.Step(0.25f, &good);
    EXPECT_EQ(after.word, "GOOD");
    EXPECT_FALSE(rules.showingMiss());
    EXPECT_FALSE(rules.Step(kDt, nullptr).shown);

    // A judged hit puts an end to a miss on show at once.
    rules.Miss();
    EXPECT_EQ(rules.Step(kDt, nullptr).word, "MISS");
    rules.JudgedHit();
    EXPECT_EQ(rules.Step(kDt, &good).word, "GOOD");
}

TEST(SongFailureMessage, WrapsAtSpacesAndBreaksALongPathAfterASlash) {
    struct Case {
        const char* failure;
        const char* wrapped;
    } cases[] = {
        {"its audio is missing", "its audio is missing"},
        {"the chart of this song does not load", "the chart of this song\ndoes not load"},
        {"/home/player/music/a-very-long-file-name.ogg is empty",
         "/home/player/music/\na-very-long-file-name.og\ng is empty"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        EXPECT_EQ(SongFailureMessage(c.failure), std::string("CANNOT PLAY THIS SONG\n\n") + c.wrapped);
        std::string line;
        for (char ch : WrapWords(c.failure, 24) + "\n") {
            if (ch != '\n') { line += ch; continue; }
            EXPECT_LE(line.size(), 24u) << line;
            line.clear();
        }
    }
}

}  // namespace
