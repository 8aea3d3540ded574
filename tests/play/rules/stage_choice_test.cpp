/*
 * Checks two plain functions with tables of inputs and expected results. ChooseStage turns the
 * song and the stored chooser values into resource paths, plus two flags for values that are used
 * up by this play. FitCameraSize enlarges a camera size for narrow screens.
 */
#include "play/rules/stage_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(StageChoice, ChooserKeysPickTheStageSingersAndTheme) {
    struct Case {
        const char* what;
        // In order: the song, whether it is in the build, then the stored map, note theme, player,
        // opponent and girlfriend. Empty, default and malformed values all mean no choice.
        StageChoiceInput in;
        // An empty path means nothing was chosen. The character source is filled only when a
        // chosen stage replaces that of a song in the build. The flags mark the map and opponent
        // values as used up; player, girlfriend and theme have none, so they carry over to later
        // plays.
        StageChoice want;
    } cases[] = {
        {"defaults keep the song's own stage", {"song-a", true, "default-map", "default-note", "default-bf", "default-op", "default-gf"},
         {"maps/song-a", "", "", "", "", "", false, false}},
        {"empty values are defaults", {"song-a", true, "", "", "", "", ""}, {"maps/song-a", "", "", "", "", "", false, false}},
        {"a chosen stage borrows the song's singers once", {"song-a", true, "song-b", "", "", "", ""},
         {"maps/song-b", "maps/song-a", "", "", "", "", true, false}},
        {"a chosen opponent is used once", {"song-a", true, "", "", "", "kip", ""},
         {"maps/song-a", "", "", "chars/kip", "", "", false, true}},
        {"a chosen player is kept", {"song-a", true, "", "", "nova", "", ""},
         {"maps/song-a", "", "chars/nova", "", "", "", false, false}},
        {"a chosen girlfriend and theme", {"song-a", true, "", "gem-note", "", "", "mara"},
         {"maps/song-a", "", "", "", "chars/mara", "notes/gem-note", false, false}},
        {"a song out of the build has no built-in stage", {"song-a", false, "", "", "", "", ""},
         {"", "", "", "", "", "", false, false}},
        {"a chosen stage for a song out of the build keeps the stage's own singers", {"song-a", false, "song-b", "", "", "", ""},
         {"maps/song-b", "", "", "", "", "", true, false}},
        {"unsafe stored ids never become paths", {"song-a", true, "../x", "a/b", "..", "bad id", "\x01"},
         {"maps/song-a", "", "", "", "", "", false, false}},
    };
    for (const Case& c : cases) {
        const StageChoice got = ChooseStage(c.in);
        EXPECT_EQ(got.stage, c.want.stage) << c.what;
        EXPECT_EQ(got.characterSource, c.want.characterSource) << c.what;
        EXPECT_EQ(got.player, c.want.player) << c.what;
        EXPECT_EQ(got.opponent, c.want.opponent) << c.what;
        EXPECT_EQ(got.girlfriend, c.want.girlfriend) << c.what;
        EXPECT_EQ(got.noteTheme, c.want.noteTheme) << c.what;
        EXPECT_EQ(got.consumeMapKey, c.want.consumeMapKey) << c.what;
        EXPECT_EQ(got.consumeOpponentKey, c.want.consumeOpponentKey) << c.what;
    }
}

TEST(StageChoice, TheCameraFitsTheScreen) {
    // The narrower ratio needs the larger size: 5.689 at 0.5625 against 5.333 at 0.75.
    EXPECT_NEAR(FitCameraSize(5.0f, 0.5625f, 0.6f), 5.689f, 1e-3f);
    EXPECT_NEAR(FitCameraSize(5.0f, 0.75f, 0.6f), 5.333f, 1e-3f);
    EXPECT_NEAR(FitCameraSize(5.0f, 0.5625f, 0.6f) / 5.0f, 1.1378f, 1e-4f);
    // A ratio of 0 returns the size unchanged instead of dividing by it.
    EXPECT_FLOAT_EQ(FitCameraSize(5.0f, 0.0f, 0.6f), 5.0f);
    EXPECT_FLOAT_EQ(FitCameraSize(0.0f, 0.5625f, 0.6f), 0.0f);
}

}  // namespace
