/*
 * Checks the defaults of the static GameConstants fields, their reset, the lookups in the unlock
 * tables, and the text values that can override some fields. Table and Find tell which keys are
 * remote and of which type, and ApplyRemoteValue turns a text into a field's value or refuses it.
 * AdsToUnlock and StarsToUnlock follow the current field values, so an override changes their
 * results. Since the fields are shared by the whole process, tests that change them rely on
 * ResetToDefaults to put them back.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/builtin_songs.h"
#include "core/game_constants.h"
#include "engine/base/log.h"

namespace {

// The reset before a test guards against values left by code outside this fixture; the one after
// it keeps changes from reaching later tests.
class GameConstantsTest : public ::testing::Test {
protected:
    void SetUp() override { GameConstants::ResetToDefaults(); }
    void TearDown() override { GameConstants::ResetToDefaults(); }
};

TEST_F(GameConstantsTest, DerivedDefaults) {
    EXPECT_EQ(GameConstants::FIRST_SONG_ID, core::kBuiltinSongIds.front());
    // Channels may go above 1: 300 / 255 is about 1.18, so clamping the colour to 0..1 would fail
    // here.
    EXPECT_FLOAT_EQ(GameConstants::brColor.r, 300.0f / 255);
    EXPECT_FLOAT_EQ(GameConstants::brColor.g, 291.0f / 255);
    EXPECT_FLOAT_EQ(GameConstants::brColor.b, 365.0f / 255);
    EXPECT_FLOAT_EQ(GameConstants::daColor.r, 20.0f / 255);
    EXPECT_FLOAT_EQ(GameConstants::daColor.g, 151.0f / 255);
    EXPECT_FLOAT_EQ(GameConstants::daColor.b, 145.0f / 255);
    EXPECT_EQ(GameConstants::buColor, (eng::Color{0, 0, 0, 1}));
    EXPECT_FALSE(GameConstants::TEST_MODE);
}

namespace {
// A tuning value of any number type next to its default, both widened to double exactly.
struct NumberCase {
    // Lets int and float fields share one table. A float default must be written with the f
    // suffix: 0.05f widened to double differs from the double 0.05, and the later comparison is
    // exact. name is kept as a pointer, so it needs a string that outlives the case, such as a
    // literal.
    template <class A, class E>
    NumberCase(const char* n, A a, E e)
        : name(n), actual(static_cast<double>(a)), expected(static_cast<double>(e)) {}
    const char* name;
    double actual;
    double expected;
};
}  // namespace

// The tuning values the game is balanced around; without remote values they hold as given.
TEST_F(GameConstantsTest, WithoutRemoteValuesEveryNumberIsItsDefault) {
    using Case = NumberCase;
    using G = GameConstants;
    const Case cases[] = {
        {"NATUSONG", G::NATUSONG, 3},
        {"NSTUSONG", G::NSTUSONG, 3},
        {"LAST_SONGS_UNLOCK_MAX", G::LAST_SONGS_UNLOCK_MAX, 2},
        {"NUMBER_SONG_CLIENT", G::NUMBER_SONG_CLIENT, 40},
        {"SETUP_SONG_DATA_VERSION", G::SETUP_SONG_DATA_VERSION, 16},
        {"SONG_DATA_VERSION", G::SONG_DATA_VERSION, 5},
        {"MAXWSIGAME", G::MAXWSIGAME, 100000},
        {"SDWEEKSRT", G::SDWEEKSRT, 123456789},
        {"SCORE_STAR_1_DEFAULT", G::SCORE_STAR_1_DEFAULT, 10},
        {"SCORE_STAR_2_DEFAULT", G::SCORE_STAR_2_DEFAULT, 20},
        {"SCORE_STAR_3_DEFAULT", G::SCORE_STAR_3_DEFAULT, 1000},
        {"DBSPEED", G::DBSPEED, 8.0f},
        {"DBSIZE", G::DBSIZE, 1.6f},
        {"MAXHLNC", G::MAXHLNC, 3},
        {"OBOXT", G::OBOXT, 1.0f},
        {"LINEPOSY", G::LINEPOSY, -2.9f},
        {"DTPMUSIC", G::DTPMUSIC, 0.05f},
        {"DTCDEF", G::DTCDEF, 0.175f},
        {"MINTSOAMN", G::MINTSOAMN, 0.5f},
        {"ISOPNINTU", G::ISOPNINTU, 1},
        {"CTSBTCHPL", G::CTSBTCHPL, 16},
        {"MINTCF", G::MINTCF, 1.0f},
        {"MINDCF", G::MINDCF, 1.0f},
        {"NUMBCFCHAR", G::NUMBCFCHAR, 4},
        {"MAX_CAMERA_ASPECT", G::MAX_CAMERA_ASPECT, 0.6f},
        {"ISSHOWCHAR", G::ISSHOWCHAR, 1},
        {"MAXHEL", G::MAXHEL, 30},
        {"HINSAM", G::HINSAM, 1},
        {"HDCSAM", G::HDCSAM, 2},
        {"BOOST_HEALTH_RATE", G::BOOST_HEALTH_RATE, 2.0f},
        {"BOOST_SPEED_DOWN_RATE", G::BOOST_SPEED_DOWN_RATE, 0.8f},
        {"BOOST_SPEED_UP_RATE", G::BOOST_SPEED_UP_RATE, 2.0f},
        {"TPGSCSA", G::TPGSCSA, 2},
        {"NTPGCSADS", G::NTPGCSADS, 0},
        {"TBTAVIDEO", G::TBTAVIDEO, 5},
        {"TBTAVIDEO2", G::TBTAVIDEO2, 60},
        {"ISBINGAME", G::ISBINGAME, 0},
        {"ISSHADSPU", G::ISSHADSPU, 1},
        {"ISUSEBSER", G::ISUSEBSER, 0},
        {"ISCLLAPI", G::ISCLLAPI, 0},
        {"ISSHCHSELEC", G::ISSHCHSELEC, 1},
        {"LOADING_NETWORK_TIMEOUT_MS", G::LOADING_NETWORK_TIMEOUT_MS, 15000},
        {"NTPGCSRATE", G::NTPGCSRATE, 2},
        {"MNBGEN", G::MNBGEN, 16},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    // A row is a bound followed by the value that holds below it; UnlockTableLookups shows how
    // rows are chosen.
    EXPECT_EQ(G::ADS_UNLOCK_TABLE, (AdsUnlockTable{{{1, 1}, {1, 2}, {99999, 3}}}));
    EXPECT_EQ(G::STARS_UNLOCK_TABLE, (StarsUnlockTable{{{1, 1}, {99999, 3}}}));
    EXPECT_EQ(G::maColor, (eng::Color{160.0f / 255, 221.0f / 255, 1.0f, 1.0f}));
    EXPECT_EQ(G::disColor, (eng::Color{107.0f / 255, 107.0f / 255, 107.0f / 255, 1.0f}));
    EXPECT_EQ(G::STORE_LINK.rfind(game_constants_defaults::kStoreDetailsPage, 0), 0u);
    EXPECT_GT(G::STORE_LINK.size(), game_constants_defaults::kStoreDetailsPage.size());
}

TEST_F(GameConstantsTest, ResetRestoresEveryKindOfField) {
    // One field each of float, int, colour, string, table and bool is changed, so a reset that
    // skips one of these kinds fails.
    GameConstants::DBSPEED = 99.0f;
    GameConstants::NATUSONG = 50;
    GameConstants::maColor = {1, 1, 1, 1};
    GameConstants::FIRST_SONG_ID = "x";
    GameConstants::ADS_UNLOCK_TABLE[0].value = 9;
    GameConstants::TEST_MODE = true;
    GameConstants::ResetToDefaults();
    EXPECT_EQ(GameConstants::DBSPEED, 8.0f);
    EXPECT_EQ(GameConstants::NATUSONG, 3);
    EXPECT_EQ(GameConstants::maColor, game_constants_defaults::kMaColor);
    EXPECT_EQ(GameConstants::FIRST_SONG_ID, core::kBuiltinSongIds.front());
    EXPECT_EQ(GameConstants::ADS_UNLOCK_TABLE[0].value, 1);
    EXPECT_FALSE(GameConstants::TEST_MODE);
}

TEST_F(GameConstantsTest, RemoteKeysAreTheThirtySevenShortNames) {
    // A set drops duplicates, so a key listed twice counts once towards the 37.
    std::set<std::string_view> remote;
    for (const ConstantInfo& info : GameConstants::Table()) {
        if (!info.remote) continue;
        remote.insert(info.key);
        EXPECT_LE(info.key.size(), 12u) << info.key;
        // Bool, string and table fields are thus ruled out as remote values.
        EXPECT_TRUE(info.type == ConstantType::Int || info.type == ConstantType::Float ||
                    info.type == ConstantType::Color)
            << info.key;
    }
    EXPECT_EQ(remote.size(), 37u);
    for (std::string_view fixed : {"TEST_MODE", "ADS_UNLOCK_TABLE", "SCORE_STAR_1_DEFAULT",
                                   "FIRST_SONG_ID", "BOOST_HEALTH_RATE", "COLOR_OFFSET"})
        EXPECT_EQ(remote.count(fixed), 0u) << fixed;
    for (std::string_view key : {"maColor", "daColor", "DBSPEED", "MINTSOAMN", "ISOPNINTU",
                                 "SDWEEKSRT", "NTPGCSRATE", "MNBGEN"})
        EXPECT_EQ(remote.count(key), 1u) << key;
    ASSERT_NE(GameConstants::Find("LINEPOSY"), nullptr);
    EXPECT_EQ(GameConstants::Find("LINEPOSY")->type, ConstantType::Float);
    EXPECT_EQ(GameConstants::Find("nope"), nullptr);
}

TEST_F(GameConstantsTest, UnlockTableLookups) {
    // Both fallbacks default to 3, the same as the last row's value. Setting 7 and 2 makes it
    // visible whether a result came from a row or from the fallback.
    GameConstants::NATUSONG = 7;
    GameConstants::NSTUSONG = 2;
    struct Case {
        int unlocked;
        int ads;
        int stars;
    };
    // The expected results are those of the first row whose bound is greater than the count. For 0
    // that is a row with bound 1, giving 1; for 1 no row with bound 1 applies, so the row with
    // 99999 gives 3. The bound itself is excluded: 99998 still gives 3, while 99999 gets the
    // fallbacks.
    const Case cases[] = {
        {-5, 1, 1}, {0, 1, 1}, {1, 3, 3}, {2, 3, 3}, {99998, 3, 3},
        {99999, 7, 2},  // no row applies: the fallbacks
        {1000000, 7, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameConstants::AdsToUnlock(c.unlocked), c.ads) << c.unlocked;
        EXPECT_EQ(GameConstants::StarsToUnlock(c.unlocked), c.stars) << c.unlocked;
    }
}

TEST_F(GameConstantsTest, RemoteValuesAreCheckedBeforeTheyAreWritten) {
    struct Case {
        const char* key;
        const char* text;
        bool applied;
    };
    // The limits belong to the key, not to the type: -2 is refused for DBSPEED while -3.25 passes
    // for LINEPOSY. 99999999999 does not fit a 32-bit int, and nan and inf are refused although
    // standard float parsers accept them.
    const Case cases[] = {
        {"DBSPEED", "9.5", true},
        {"DBSPEED", "0", false},  // a divisor
        {"DBSPEED", "-2", false},
        {"DBSPEED", "abc", false},
        {"DBSPEED", "9.5x", false},  // the whole text must parse
        {"DBSPEED", " 9.5", false},
        {"DBSPEED", "", false},
        {"DBSPEED", "nan", false},
        {"DBSPEED", "inf", false},
        {"DBSPEED", "9,5", false},
        {"LINEPOSY", "-3.25", true},
        {"MINTSOAMN", "-0.1", false},  // a length
        {"NATUSONG", "4", true},
        {"NATUSONG", "2.5", false},
        {"NATUSONG", "99999999999", false},
        {"MAXHLNC", "0", false},  // a class bound
        {"MAXHLNC", "5", true},
        {"CTSBTCHPL", "0", false},  // a divisor
        {"MAXHEL", "0", false},
        {"SDWEEKSRT", "213456789", true},
        {"ISCLLAPI", "1", true},
        {"maColor", "#FF000080", true},
        {"maColor", "#0F0", true},
        {"maColor", "Red", true},
        {"maColor", "#GG0000", false},
        {"maColor", "#12345", false},
        {"maColor", "", false},
        {"TEST_MODE", "1", false},  // never remote
        {"SCORE_STAR_1_DEFAULT", "5", false},
        {"UNKNOWNKEY", "1", false},
    };
    for (const Case& c : cases) {
        // The fixture resets once per test, not per row, so without this an accepted 9.5 would
        // still be in DBSPEED for the next case.
        GameConstants::ResetToDefaults();
        const float speed = GameConstants::DBSPEED;
        const int ads = GameConstants::NATUSONG;
        const eng::Color colour = GameConstants::maColor;
        // The capture must exist before the call, so that the message naming a refused key is
        // caught.
        eng::LogCapture log;
        EXPECT_EQ(GameConstants::ApplyRemoteValue(c.key, c.text), c.applied)
            << c.key << " = " << c.text;
        if (!c.applied) {
            // Fields other than the one named by the key are compared too, so a refused value that
            // landed in one of them would also show.
            EXPECT_EQ(GameConstants::DBSPEED, speed);
            EXPECT_EQ(GameConstants::NATUSONG, ads);
            EXPECT_EQ(GameConstants::maColor, colour);
            EXPECT_EQ(GameConstants::MAXHLNC, 3);
            EXPECT_FALSE(GameConstants::TEST_MODE);
            EXPECT_EQ(GameConstants::SCORE_STAR_1_DEFAULT, 10);
            EXPECT_TRUE(log.Contains(c.key)) << c.key << " = " << c.text << " not logged";
        }
    }
}

TEST_F(GameConstantsTest, AppliedRemoteValuesLandInTheirFields) {
    ASSERT_TRUE(GameConstants::ApplyRemoteValue("DBSPEED", "9.5"));
    EXPECT_EQ(GameConstants::DBSPEED, 9.5f);
    ASSERT_TRUE(GameConstants::ApplyRemoteValue("LINEPOSY", "-3.25"));
    EXPECT_EQ(GameConstants::LINEPOSY, -3.25f);
    ASSERT_TRUE(GameConstants::ApplyRemoteValue("NATUSONG", "4"));
    EXPECT_EQ(GameConstants::NATUSONG, 4);
    // 200000 lies beyond the last bound of 99999, so the lookup returns the NATUSONG just applied.
    EXPECT_EQ(GameConstants::AdsToUnlock(200000), 4);
    // The last pair of digits is alpha: hex 80 is 128, hence 128 / 255.
    ASSERT_TRUE(GameConstants::ApplyRemoteValue("maColor", "#FF000080"));
    EXPECT_EQ(GameConstants::maColor, (eng::Color{1, 0, 0, 128.0f / 255}));
    // In the short form each digit is doubled, so #0F08 reads as #00FF0088, and alpha is hex 88 =
    // 136.
    ASSERT_TRUE(GameConstants::ApplyRemoteValue("disColor", "#0F08"));
    EXPECT_EQ(GameConstants::disColor, (eng::Color{0, 1, 0, 136.0f / 255}));
    ASSERT_TRUE(GameConstants::ApplyRemoteValue("buColor", "white"));
    EXPECT_EQ(GameConstants::buColor, (eng::Color{1, 1, 1, 1}));
}

}  // namespace
