/*
 * Guards the table of stored keys from three sides. The first test pins the text each listed key
 * produces, the fixture tests pin what a read gives when nothing usable is stored, and the source
 * tests look for key texts written by hand elsewhere. For that scan, Literals pulls the string
 * literals out of a source text and SpelledKey compares each with the table according to the key's
 * shape. The scan walks the source tree on disk, so it needs the tree to be present when the tests
 * run, and its own matching is tested on short snippets.
 */
#include "core/player_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_constants.h"
#include "engine/store/settings.h"

namespace {

namespace keys = player_keys;

// A template because fixed keys and made keys need not share a type. It returns a copy of the
// text, since a key made in the call, such as kUnlockSong("s1"), is a temporary that is gone once
// the expression ends.
template <class Key>
std::string Text(const Key& key) {
    return std::string(key.name());
}

// Stored files hold these texts: a key that changed would lose what players have stored.
TEST(PlayerKeysTest, KeysKeepTheirStoredTexts) {
    struct Case {
        std::string made, stored;
    };
    // Parts are joined as they are: event "ev" and song "s1" give "evs1" with no separator, and
    // the prefix makes it "high_score_evs1". For the length cases, "favorite_song_" has 14
    // characters, so 82 more make a text of 96 and 300 more make one of 314. Both must come out
    // whole, not cut off.
    const Case cases[] = {
        {Text(keys::kUnlockSong("s1")), "unlock_song_s1"},
        {Text(keys::kAdsSong("s1")), "ads_song_s1"},
        {Text(keys::kHighScore(keys::SongScoreKey("ev", "s1"))), "high_score_evs1"},
        {Text(keys::kHighScore(keys::StoryScoreKey(""))), "high_score_mode-story"},
        {Text(keys::kHighScore(keys::WeekScoreKey("ev", 3))), "high_score_evweek-3"},
        {Text(keys::kHighScoreStar("s1")), "high_score_star_s1"},
        {Text(keys::kFavoriteSong("s1")), "favorite_song_s1"},
        // As long as the room a made key keeps in place, and longer.
        {Text(keys::kFavoriteSong(std::string(82, 'x'))), "favorite_song_" + std::string(82, 'x')},
        {Text(keys::kFavoriteSong(std::string(300, 'x'))), "favorite_song_" + std::string(300, 'x')},
        {Text(keys::kUnlockCharacter(std::string(100, 'o'), std::string(100, 'm'))),
         std::string(100, 'o') + "UnlockCharacter" + std::string(100, 'm')},
        {Text(keys::kEventReward(std::string(90, 'e'), 12)), std::string(90, 'e') + "_reward_12"},
        {Text(keys::kSongInfo("s1")), "song_info_s1"},
        {Text(keys::kSongName("s1")), "song_name_s1"},
        {Text(keys::kSingerName("s1")), "singer_name_s1"},
        {Text(keys::kUnlockChar2("s1")), "IsUnlockChar2s1"},
        {Text(keys::kCurrentWeekUnlock("")), "current-week-unlock"},
        {Text(keys::kCurrentWeekUnlock("ev")), "evcurrent-week-unlock"},
        {Text(keys::kEventReward("ev", 2)), "ev_reward_2"},
        {Text(keys::kUnlockCharacter(keys::kSelectOpponent, "m")), "OP-UnlockCharacterm"},
        {Text(keys::kInUseCharacter(keys::kSelectPlayer)), "InUseCharacter"},
        {Text(keys::kInUseCharacter(keys::kSelectGirlfriend)), "GF-InUseCharacter"},
        {Text(keys::kInUseCharacter(keys::kSelectMap)), "MAP-InUseCharacter"},
        {Text(keys::kInUseCharacter(keys::kSelectNote)), "NOTE-InUseCharacter"},
        {Text(keys::kUnlockWeapon("w")), "UnlockWeaponw"},
        {Text(keys::kInUseWeapon), "InUseWeapon"},
        {Text(keys::kTotalNumberSongUnlock), "total_number_song_unlock"},
        {Text(keys::kLastSongsUnlock), "last_songs_unlock"},
        {Text(keys::kSetupSongDataVersion), "setup_song_data_version"},
        {Text(keys::kRecentAddNewSongs), "recent_add_new_songs"},
        {Text(keys::kListNewSongId), "list_new_song_id"},
        {Text(keys::kListSongExtraId), "list_song_extra_id"},
        {Text(keys::kLastSongId), "last_song_id"},
        {Text(keys::kSongDataVersion), "song_data_version"},
        {Text(keys::kListSongVersion), "list_song_version"},
        {Text(keys::kNumberSongClient), "number_song_client"},
        {Text(keys::kIsSfxOn), "isSfxOn"},
        {Text(keys::kIsBgMusicOn), "isBgMusicOn"},
        {Text(keys::kIsVibration), "isVibration"},
        {Text(keys::kIsDisplayOpNote), "isDisplayOpNote"},
        {Text(keys::kTimeNoteDelay), "timeNoteDelay"},
        {Text(keys::kMusicVolume), "MUSIC_VOLUME_KEY"},
        {Text(keys::kSfxVolume), "SFX_VOLUME_KEY"},
        {Text(keys::kVoicesVolume), "VOICES_VOLUME_KEY"},
        {Text(keys::kBgmIsLoop), "BGM_ISLOOP_KEY"},
        {Text(keys::kAllSound), "ALL_SOUND_KEY"},
        {Text(keys::kMusic), "music"},
        {Text(keys::kSound), "sound"},
        {Text(keys::kNumberTimePlayGame), "number_time_play_game"},
        {Text(keys::kNumberTimePlaySong), "number_time_play_song"},
        {Text(keys::kRated), "Rated"},
        {Text(keys::kPlayerCoin), "player_coin"},
        {Text(keys::kInitPlayerCoinStatus), "init_player_coin_status"},
        {Text(keys::kNumDiamond), "num_diamond"},
        {Text(keys::kTutorial), "tutorial"},
        {Text(keys::kHighNumber), "high_number"},
        {Text(keys::kBallId), "ball_id"},
        {Text(keys::kUnlockBall(7)), "unlock_ball_7"},
        {Text(keys::kClickAds(7)), "click_ads_7"},
        {Text(keys::kGameData), "game_data"},
        {Text(keys::kGameConfig), "game_config"},
        {Text(keys::kIsBanned), "is_banned"},
        {Text(keys::kPushPlayerId), "push_player_id"},
        {Text(keys::kRemoteValue("DBSPEED")), "DBSPEED"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.made, c.stored);
}

// Dropping the installed settings before a test makes it start with nothing stored, and dropping
// them afterwards keeps its values from the next one. The tuning values are reset too, since one
// test assigns to them.
class StoredDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { GameConstants::ResetToDefaults(); eng::SetSettings(nullptr); }
    void TearDown() override { GameConstants::ResetToDefaults(); eng::SetSettings(nullptr); }
};

TEST_F(StoredDefaultsTest, AMissingKeyOrOneOfAnotherTypeGivesItsDefault) {
    EXPECT_EQ(keys::kIsBgMusicOn.Get(), 1);
    EXPECT_EQ(keys::kIsSfxOn.Get(), 1);
    EXPECT_EQ(keys::kIsDisplayOpNote.Get(), 1);
    EXPECT_EQ(keys::kTimeNoteDelay.Get(), 0.0f);
    // An exact comparison of floats is fine here because the default is handed through without
    // arithmetic, and both sides are float literals of the same type.
    EXPECT_EQ(keys::kMusicVolume.Get(), 0.3f);
    EXPECT_EQ(keys::kVoicesVolume.Get(), 0.5f);
    EXPECT_EQ(keys::kBgmIsLoop.Get(), 1.0f);
    EXPECT_EQ(keys::kUnlockSong("s1").Get(), 0);
    EXPECT_EQ(keys::kSongInfo("s1").Get(), "");

    // The text "0" is chosen because it differs from the default of 1: a read that converted the
    // text would give 0 and fail the next line.
    eng::Settings().SetString(keys::kIsBgMusicOn.name(), "0");
    EXPECT_EQ(keys::kIsBgMusicOn.Get(), 1) << "a text under an int key reads as the default";
    keys::kIsBgMusicOn.Set(0);
    EXPECT_EQ(keys::kIsBgMusicOn.Get(), 0);
    // Deleting is not the same as storing 0. After the delete the key is absent, so the read goes
    // back to the default of 1.
    keys::kIsBgMusicOn.Delete();
    EXPECT_FALSE(keys::kIsBgMusicOn.Exists());
    EXPECT_EQ(keys::kIsBgMusicOn.Get(), 1);
}

// The defaults must be looked up at the read and not copied when the table is built, otherwise a
// tuning value changed later would not reach these keys. Two keys, kSongDataVersion and
// kListSongVersion, share one tuning value, so both turn to 9.
TEST_F(StoredDefaultsTest, TunedDefaultsFollowTheTuningValueAtEachRead) {
    EXPECT_EQ(keys::kLastSongId.Get(), GameConstants::FIRST_SONG_ID);
    GameConstants::FIRST_SONG_ID = "other-song";
    GameConstants::SONG_DATA_VERSION = 9;
    GameConstants::NUMBER_SONG_CLIENT = 12;
    EXPECT_EQ(keys::kLastSongId.Get(), "other-song");
    EXPECT_EQ(keys::kSongDataVersion.Get(), 9);
    EXPECT_EQ(keys::kListSongVersion.Get(), 9);
    EXPECT_EQ(keys::kNumberSongClient.Get(), 12);
}

TEST_F(StoredDefaultsTest, ChosenModelsDefaultToTheCallersChoiceOrThePlayStartModel) {
    struct Case {
        std::string_view selectId, playStart;
    };
    const Case cases[] = {
        {keys::kSelectPlayer, "default-bf"},   {keys::kSelectOpponent, "default-op"},
        {keys::kSelectGirlfriend, "default-gf"}, {keys::kSelectMap, "default-map"},
        {keys::kSelectNote, "default-note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectId);
        // The select id becomes a prefix of the key, so one case's "chosen" does not reach the
        // next. Nothing is stored at first, so GetOr gives the caller's fallback and not the
        // play-start model. Once a value is set, it wins over that fallback.
        const auto key = keys::kInUseCharacter(c.selectId);
        EXPECT_EQ(keys::PlayStartModel(c.selectId), c.playStart);
        EXPECT_EQ(key.GetOr("first-of-list"), "first-of-list");
        key.Set("chosen");
        EXPECT_EQ(key.GetOr("first-of-list"), "chosen");
    }
}

// ---- No stored key is spelled outside the table ----

// Every string literal of a C++ source, raw strings included (and the quoted texts inside
// them, where templates and JSON sit), comments included.
std::vector<std::string> Literals(const std::string& text) {
    std::vector<std::string> out;
    // Group 1 takes the delimiter of a raw string and \1 asks for the same one at its end, so a
    // plain )" inside a delimited literal does not close it. The body is matched lazily, which
    // stops it at the first fitting end and not at the last one in the file.
    static const std::regex raw(R"re(R"([^(\s]*)\(([\s\S]*?)\)\1")re");
    // A backslash is consumed together with the character after it, so an escaped quote does not
    // end the literal. A newline is not accepted, which keeps a stray quote from swallowing the
    // following lines.
    static const std::regex quoted(R"re("((?:[^"\\\n]|\\.)*)")re");
    std::string rest;
    std::size_t last = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), raw), end; it != end; ++it) {
        // Raw literals are cut out and the code between them is collected in rest. Left in place,
        // the quotes inside their bodies would pair up wrongly with quotes outside.
        rest.append(text, last, static_cast<std::size_t>(it->position()) - last);
        const std::string body = (*it)[2];
        // The body counts as one literal and the quoted texts in it count again. A raw body
        // {"key": "timeNoteDelay"} gives three entries: the whole body, key and timeNoteDelay.
        out.push_back(body);
        for (std::sregex_iterator q(body.begin(), body.end(), quoted); q != end; ++q)
            out.push_back((*q)[1]);
        last = static_cast<std::size_t>(it->position() + it->length());
    }
    // Adds what follows the last raw literal, or the whole text when there was none, since last is
    // then still 0.
    rest.append(text, last);
    // Character literals first, so a quote character does not open a string.
    rest = std::regex_replace(rest, std::regex(R"re('(?:[^'\\\n]|\\.)')re"), "' '");
    for (std::sregex_iterator q(rest.begin(), rest.end(), quoted), end; q != end; ++q)
        out.push_back((*q)[1]);
    return out;
}

// A fixed key that is a plain lower-case word ("music", "tutorial") is also a song id, a
// folder or a word of the game's texts, so a literal of it proves nothing.
bool PlainWord(std::string_view t) {
    // One other character is enough to make a text count as a key: "Rated" has a capital and
    // "game_data" an underscore, so both stay in the scan, while "music" and "sound" are left out.
    // An empty text also passes as plain.
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Keys made around an id are made of id characters; other texts (an analytics name with
// ':' in it) only happen to hold the same word.
bool KeyText(std::string_view t) {
    // The cast matters because isalnum is undefined for negative values other than EOF, and bytes
    // above 127 in a source are negative where char is signed.
    return std::all_of(t.begin(), t.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// The key text of the table that `literal` spells, or empty.
std::string_view SpelledKey(std::string_view literal) {
    // Gives the first entry that matches, in table order. The result views the table's text and
    // not the literal, so it stays valid after the literal is gone.
    for (const eng::StoredKeyText& k : keys::kAll) {
        const std::string_view t = k.text;
        if (k.shape == eng::StoredShape::Fixed && PlainWord(t)) continue;
        // The lambda runs at once and turns the switch into a single value. The false after the
        // switch covers a shape value that matches none of the cases.
        const bool found = [&] {
            switch (k.shape) {
                case eng::StoredShape::Fixed: return literal == t;
                // A prefix is accepted without the KeyText check, so "unlock_song_" is found even
                // when the id is added at run time and the literal ends there.
                case eng::StoredShape::Prefix: return literal.starts_with(t);
                // Here the id stands in front, as in "evcurrent-week-unlock", so the end of the
                // literal is what has to match.
                case eng::StoredShape::Suffix: return KeyText(literal) && literal.ends_with(t);
                // The key text sits between two ids, so it can be anywhere: "spring_reward_0" is
                // found. "Event:spring:receive_reward_week_0" holds the same middle part but fails
                // KeyText because of its colons.
                case eng::StoredShape::Infix:
                    return KeyText(literal) && literal.find(t) != std::string_view::npos;
            }
            return false;
        }();
        if (found) return t;
    }
    return {};
}

// Checks the sources and not the running program. A key spelled by hand would keep working until
// the table changed, and then the two places would read and write different values.
TEST(PlayerKeysSourceTest, NoStoredKeyIsSpelledOutsideTheTable) {
    namespace fs = std::filesystem;
    const fs::path root = GAME_SOURCE_DIR;
    const fs::path table = root / "src/core/player_keys.h";
    const fs::path self = root / "tests/core/player_keys/player_keys_test.cpp";
    // Counts the files that were read, so that a wrong root cannot let the test pass by scanning
    // nothing.
    int files = 0;
    for (const char* top : {"src", "app", "tests", "bench", "fuzz", "tools"}) {
        // A top folder that does not exist is skipped, because the recursive iterator would throw
        // on it.
        if (!fs::exists(root / top)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inl")) continue;
            // The table defines the texts and this file repeats them on purpose, so both are left
            // out. equivalent compares the files themselves, so a different spelling of the same
            // path still matches.
            if (fs::equivalent(e.path(), table) || fs::equivalent(e.path(), self)) continue;
            // Read in binary mode so that no platform translates line ends or stops early at a
            // control character.
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            ++files;
            for (const std::string& literal : Literals(text.str())) {
                const std::string_view key = SpelledKey(literal);
                // An EXPECT and not an ASSERT, so one run names every literal found, with its file
                // and the key it spells.
                EXPECT_TRUE(key.empty()) << fs::relative(e.path(), root).string() << ": \""
                                         << literal << "\" spells the stored key \"" << key
                                         << "\"; use its constant in core/player_keys.h";
            }
        }
    }
    EXPECT_GT(files, 100) << "the source tree was not found under " << root;
}

// The check itself: what it must find and what it must let pass.
TEST(PlayerKeysSourceTest, TheCheckFindsKeysInEveryShapeOfLiteral) {
    struct Case {
        const char* source;
        bool found;
    };
    // The snippets are sources in themselves, so the outer raw string is not part of what is
    // searched. In the row with the character literal '"', a scan that took that quote as the
    // start of a string would pair it with the one before isVibration and miss the key.
    const Case cases[] = {
        {R"(s.GetInt("isBgMusicOn", 1);)", true},
        {R"(s.SetInt("unlock_song_" + id, 1);)", true},
        {R"(s.GetInt("high_score_song-a");)", true},
        {R"(s.GetString("MAP-InUseCharacter");)", true},
        {R"(s.GetInt("evcurrent-week-unlock");)", true},
        {R"(s.GetInt("OP-UnlockCharacterm");)", true},
        {R"(// reads "isSfxOn" first)", true},
        {"auto t = R\"({\"key\": \"timeNoteDelay\"})\";", true},
        {R"(char q = '"'; s.GetInt("isVibration");)", true},
        {R"(Load("maps/stage-1"); Play("music-theme");)", false},
        {R"(keys::kIsBgMusicOn.Get();)", false},
        {R"(Play("tutorial"); Load("music");)", false},
        {R"(Log("Event:spring:receive_reward_week_0");)", false},
        {R"(s.GetInt("spring_reward_0");)", true},
    };
    for (const Case& c : cases) {
        bool found = false;
        // A snippet counts as found when at least one of its literals spells a key. The one
        // without quotes yields no literals, so found stays false.
        for (const std::string& literal : Literals(c.source)) found |= !SpelledKey(literal).empty();
        EXPECT_EQ(found, c.found) << c.source;
    }
}

}  // namespace
