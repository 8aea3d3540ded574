// The dialogue box's rules, without an engine: the player's side mirrors the opponent's, the
// name on the plate, the typed text broken where the whole line breaks, and the continue mark.
#include "frontend/dialog_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Calls DialogRules directly and compares what it returns. Placement is a static function of its
// arguments, while names, line breaks and the mark depend on what an object was given earlier. So
// BeginLine comes before the Shown calls that rely on it, and SetWaiting before the mark is read.
TEST(DialogRules, ThePlayerSpeaksFromTheRightEveryPartMirroredAcrossTheBox) {
    struct Case {
        const char* part;
        SidePlacement opponent, player;
    } cases[] = {
        {"text stretched across the box", {0, 1, 0.5f, 77}, {0, 1, 0.5f, -77}},
        {"plate on the top left corner", {0, 0, 0, 24}, {1, 1, 1, -24}},
        {"a part in the middle", {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 0}},
        {"a part stretched over the left third", {0, 0.3f, 0.2f, 5}, {0.7f, 1, 0.8f, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(DialogRules::OnSide(c.opponent, false), c.opponent);
        // The anchors swap ends as 1 - max and 1 - min, the pivot becomes 1 - pivot and x changes
        // sign: 0 to 0.3 with pivot 0.2 and x 5 gives 0.7 to 1, 0.8 and -5.
        const SidePlacement p = DialogRules::OnSide(c.opponent, true);
        EXPECT_FLOAT_EQ(p.anchorMinX, c.player.anchorMinX);
        EXPECT_FLOAT_EQ(p.anchorMaxX, c.player.anchorMaxX);
        EXPECT_FLOAT_EQ(p.pivotX, c.player.pivotX);
        EXPECT_FLOAT_EQ(p.x, c.player.x);
    }
}

TEST(DialogRules, ThePlateNamesThePlayerOrTheOpponentElseTheSongsSinger) {
    std::string singer = "Mara Vale";
    int asked = 0;
    // The singer is captured by reference, so clearing it later changes the next answer; a name
    // remembered from the first call would fail below.
    DialogRules rules([&] { ++asked; return singer; });
    EXPECT_EQ(rules.NameOf(true), "You");
    EXPECT_EQ(asked, 0) << "the player's name needs no song";
    EXPECT_EQ(rules.NameOf(false), "Mara Vale");
    singer.clear();
    EXPECT_EQ(rules.NameOf(false), "") << "no song on: no name, so no plate";
    rules.opName = "Coach";
    rules.myName = "Me";
    EXPECT_EQ(rules.NameOf(false), "Coach");
    EXPECT_EQ(rules.NameOf(true), "Me");
    DialogRules alone(nullptr);
    EXPECT_EQ(alone.NameOf(false), "");
}

TEST(DialogRules, TheTypedTextBreaksWhereTheWholeLineBreaks) {
    DialogRules rules(nullptr);
    EXPECT_EQ(rules.Shown("before any line"), "before any line");
    rules.BeginLine("hello there\nfriend of\nmine");
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"hello", "hello"},
        {"hello there", "hello there"},
        {"hello there ", "hello there\n"},
        {"hello there friend of m", "hello there\nfriend of\nm"},
        {"hello there friend of mine", "hello there\nfriend of\nmine"},
    };
    // A typed space becomes a line break where the whole line has one at the same index: in "hello
    // there " that is index 11, so the break shows before the next word starts.
    for (const Case& c : cases) EXPECT_EQ(rules.Shown(c.typed), c.shown) << c.typed;
    // A typed prefix carries the closing tag of a coloured line; a space past the line stays.
    rules.BeginLine("<b>aa\nbb</b>");
    EXPECT_EQ(rules.Shown("<b>aa b</b>"), "<b>aa\nb</b>");
    rules.BeginLine("ab");
    EXPECT_EQ(rules.Shown("ab cd"), "ab cd");
}

TEST(DialogRules, TheMarkShowsWhileALineWaitsAndBobsOnAcrossLines) {
    DialogRules rules(nullptr);
    EXPECT_FALSE(rules.markShown());
    rules.SetWaiting(true);
    EXPECT_TRUE(rules.markShown());
    float t = 0;
    for (float dt : {0.1f, 0.2f, 0.05f}) {
        t += dt;
        EXPECT_NEAR(rules.MarkLift(dt), DialogRules::kMarkBob * std::sin(t * DialogRules::kMarkPace), 1e-4f);
    }
    rules.SetWaiting(false);
    EXPECT_FALSE(rules.markShown());
    rules.SetWaiting(true);
    // Time goes from 0.35 to 0.45 s: hiding the mark must not reset the sum MarkLift keeps.
    t += 0.1f;
    EXPECT_NEAR(rules.MarkLift(0.1f), DialogRules::kMarkBob * std::sin(t * DialogRules::kMarkPace), 1e-4f)
        << "the bob goes on where it was";
}

}  // namespace
