// The dialogue text format: splitting, short lines, speaker and side, and UTF-16 lengths.
#include "play/cutscenes/dialogue_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

TEST(DialogueScript, SplitsAtLineFeedsOnlyKeepingCarriageReturnsAndEmptyLines) {
    EXPECT_THAT(DialogueScript::parse(":bf:hi\r\n\n:op:yo\r").lines,
                ElementsAre(":bf:hi\r", "", ":op:yo\r"));
    EXPECT_THAT(DialogueScript::parse("").lines, ElementsAre(""));
    // A byte-order mark is not the dropped first character of the first line.
    EXPECT_THAT(DialogueScript::parse("\xEF\xBB\xBF:bf:hey").lines, ElementsAre(":bf:hey"));
}

TEST(DialogueScript, LinesTable) {
    struct Case {
        const char* line;
        bool spoken;
        const char* speaker;
        const char* text;
        bool isPlayer;
    };
    const Case cases[] = {
        {":bf:Beep!", true, "bf", "Beep!", true},
        {":dad:Think you can keep up?", true, "dad", "Think you can keep up?", false},
        {":BF:caps", true, "BF", "caps", false},             // the player's side is exact
        {":a:b", true, "a", "b", false},                       // exactly four units
        {":a:", false, "", "", false},                         // three units: skipped
        {"", false, "", "", false},
        {"::x\r", true, "", "x\r", false},                     // empty speaker; CR kept, counted
        {":bf:time: 3:00", true, "bf", "time: 3:00", true},   // colons inside the text stay
        {" mom: spaced ", true, "mom", " spaced ", false},     // any first character, untrimmed
        {":op:<color=#ff0000>red</color>", true, "op", "<color=#ff0000>red</color>", false},
        {":bf no colon", true, "", "bf no colon", false},     // four or more units, no colon
        {"\xE1\xBB\xAA!", false, "", "", false},  // "Ừ!": four bytes, two units: skipped
        {"\xC3\xA0:b", false, "", "", false},      // four bytes, three units
        {"\xE1\xBB\x87x:y", true, "x", "y", false},  // the dropped character is a code point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto line = DialogueScript::ParseLine(c.line);
        ASSERT_EQ(line.has_value(), c.spoken);
        if (!line) continue;
        EXPECT_EQ(line->speaker, c.speaker);
        EXPECT_EQ(line->text, c.text);
        EXPECT_EQ(line->isPlayer, c.isPlayer);
    }
}

TEST(DialogueScript, LengthsCountUtf16Units) {
    EXPECT_EQ(Utf16Length("abc\r"), 4u);
    EXPECT_EQ(Utf16Length("<color=#ff0000>a</color>"), 24u);  // tags count as written
    EXPECT_EQ(Utf16Length("vi\xE1\xBB\x87t"), 4u);             // "việt": one unit for ệ
    EXPECT_EQ(Utf16Length("\xF0\x9F\x8E\xB5"), 2u);            // above U+FFFF: a pair
    // One unit above U+FFFF is not enough for a line: a pair and a colon make three.
    EXPECT_FALSE(DialogueScript::ParseLine("\xF0\x9F\x8E\xB5:").has_value());
    EXPECT_TRUE(DialogueScript::ParseLine("\xF0\x9F\x8E\xB5:a").has_value());
}

}  // namespace
