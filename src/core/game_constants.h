#pragma once
// The game's tuning values and fixed settings. Every field is read by name at the moment it is
// needed (never cached): remote values and the tutorial write some of them during the run.
#include <array>
#include <climits>
#include <span>
#include <string>
#include <string_view>

#include "core/builtin_songs.h"
#include "engine/base/math.h"

// (threshold, value): the first row whose threshold is above the count applies.
struct UnlockRow {
    int threshold = 0;
    int value = 0;
    friend bool operator==(const UnlockRow&, const UnlockRow&) = default;
};
using AdsUnlockTable = std::array<UnlockRow, 3>;
using StarsUnlockTable = std::array<UnlockRow, 2>;

namespace game_constants_defaults {
inline constexpr eng::Color kMaColor{160.0f / 255, 221.0f / 255, 255.0f / 255, 1.0f};
inline constexpr eng::Color kDisColor{107.0f / 255, 107.0f / 255, 107.0f / 255, 1.0f};
inline constexpr eng::Color kBuColor{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr eng::Vec3 kColorOffset{140.0f / 255, 70.0f / 255, 110.0f / 255};
// Not clamped to 1.
inline constexpr eng::Color kBrColor{kMaColor.r + kColorOffset.x, kMaColor.g + kColorOffset.y,
                                kMaColor.b + kColorOffset.z, 1.0f};
inline constexpr eng::Color kDaColor{kMaColor.r - kColorOffset.x, kMaColor.g - kColorOffset.y,
                                kMaColor.b - kColorOffset.z, 1.0f};
inline constexpr AdsUnlockTable kAdsUnlockTable{{{1, 1}, {1, 2}, {99999, 3}}};
inline constexpr StarsUnlockTable kStarsUnlockTable{{{1, 1}, {99999, 3}}};
inline constexpr std::string_view kPackageId = "org.fourlanes.rhythm";
inline constexpr std::string_view kStoreDetailsPage = "market://details?id=";
inline const std::string kStoreLink = std::string(kStoreDetailsPage) + std::string(kPackageId);
inline const std::string kFirstSongId = std::string(core::kBuiltinSongIds.front());
}  // namespace game_constants_defaults

enum class ConstantType { Int, Float, Bool, Text, Color, Vec3, UnlockTable };

// The table of every field: X(type tag, C++ type, name, default, remote, lowest, highest).
// Remote fields come first, in the order the remote configuration reads them; a remote value
// outside [lowest, highest] is refused. The name of a remote field is its remote key.
#define GAME_CONSTANTS_TABLE(X)                                                          \
    X(Color, eng::Color, maColor, game_constants_defaults::kMaColor, true, 0, 0)              \
    X(Color, eng::Color, disColor, game_constants_defaults::kDisColor, true, 0, 0)            \
    X(Color, eng::Color, brColor, game_constants_defaults::kBrColor, true, 0, 0)              \
    X(Color, eng::Color, buColor, game_constants_defaults::kBuColor, true, 0, 0)              \
    X(Color, eng::Color, daColor, game_constants_defaults::kDaColor, true, 0, 0)              \
    X(Int, int, NATUSONG, 3, true, 0, 1000)                                              \
    X(Int, int, NSTUSONG, 3, true, 0, 3)                                                 \
    X(Int, int, NTPGCSADS, 0, true, 0, INT_MAX)                                          \
    X(Int, int, TBTAVIDEO, 5, true, 0, INT_MAX)                                          \
    X(Int, int, TBTAVIDEO2, 60, true, 0, INT_MAX)                                        \
    X(Int, int, NTPGCSRATE, 2, true, 0, INT_MAX)                                         \
    X(Int, int, MNBGEN, 16, true, 0, INT_MAX)                                            \
    X(Int, int, TPGSCSA, 2, true, 0, INT_MAX)                                            \
    X(Int, int, MAXHEL, 30, true, 1, 1000000)                                            \
    X(Int, int, MAXHLNC, 3, true, 1, 1000)                                               \
    X(Int, int, HINSAM, 1, true, 0, 1000000)                                             \
    X(Int, int, HDCSAM, 2, true, 0, 1000000)                                             \
    X(Int, int, ISOPNINTU, 1, true, 0, 1)                                                \
    X(Int, int, ISSHADSPU, 1, true, INT_MIN, INT_MAX)                                    \
    X(Int, int, ISSHOWCHAR, 1, true, INT_MIN, INT_MAX)                                   \
    X(Int, int, ISBINGAME, 0, true, INT_MIN, INT_MAX)                                    \
    X(Int, int, ISUSEBSER, 0, true, INT_MIN, INT_MAX)                                    \
    X(Int, int, NUMBCFCHAR, 4, true, 0, 10000)                                           \
    X(Int, int, MAXWSIGAME, 100000, true, 0, INT_MAX)                                    \
    X(Int, int, ISSHCHSELEC, 1, true, INT_MIN, INT_MAX)                                  \
    X(Int, int, ISCLLAPI, 0, true, INT_MIN, INT_MAX)                                     \
    X(Int, int, SDWEEKSRT, 123456789, true, 0, INT_MAX)                                  \
    X(Int, int, CTSBTCHPL, 16, true, 1, 10000)                                           \
    X(Float, float, DBSPEED, 8.0f, true, 0.01, 1000)                                     \
    X(Float, float, DBSIZE, 1.6f, true, 0.01, 100)                                       \
    X(Float, float, DTPMUSIC, 0.05f, true, -10, 10)                                      \
    X(Float, float, DTCDEF, 0.175f, true, -10, 10)                                       \
    X(Float, float, MINTCF, 1.0f, true, 0, 3600)                                         \
    X(Float, float, MINDCF, 1.0f, true, 0, 10000)                                        \
    X(Float, float, OBOXT, 1.0f, true, 0, 100)                                           \
    X(Float, float, LINEPOSY, -2.9f, true, -100, 100)                                    \
    X(Float, float, MINTSOAMN, 0.5f, true, 0, 3600)                                      \
    X(UnlockTable, AdsUnlockTable, ADS_UNLOCK_TABLE,                                     \
      game_constants_defaults::kAdsUnlockTable, false, 0, 0)                             \
    X(UnlockTable, StarsUnlockTable, STARS_UNLOCK_TABLE,                                 \
      game_constants_defaults::kStarsUnlockTable, false, 0, 0)                           \
    X(Int, int, LAST_SONGS_UNLOCK_MAX, 2, false, 0, 0)                                   \
    X(Int, int, NUMBER_SONG_CLIENT, 40, false, 0, 0)                                     \
    X(Int, int, SETUP_SONG_DATA_VERSION, 16, false, 0, 0)                                \
    X(Int, int, SONG_DATA_VERSION, 5, false, 0, 0)                                       \
    X(Text, std::string, FIRST_SONG_ID, game_constants_defaults::kFirstSongId, false, 0, 0) \
    X(Int, int, SCORE_STAR_1_DEFAULT, 10, false, 0, 0)                                   \
    X(Int, int, SCORE_STAR_2_DEFAULT, 20, false, 0, 0)                                   \
    X(Int, int, SCORE_STAR_3_DEFAULT, 1000, false, 0, 0)                                 \
    X(Float, float, MAX_CAMERA_ASPECT, 0.6f, false, 0, 0)                                \
    X(Float, float, BOOST_HEALTH_RATE, 2.0f, false, 0, 0)                                \
    X(Float, float, BOOST_SPEED_DOWN_RATE, 0.8f, false, 0, 0)                            \
    X(Float, float, BOOST_SPEED_UP_RATE, 2.0f, false, 0, 0)                              \
    X(Int, int, LOADING_NETWORK_TIMEOUT_MS, 15000, false, 0, 0)                          \
    X(Text, std::string, STORE_LINK, game_constants_defaults::kStoreLink, false, 0, 0)   \
    X(Bool, bool, TEST_MODE, false, false, 0, 0)                                         \
    X(Vec3, eng::Vec3, COLOR_OFFSET, game_constants_defaults::kColorOffset, false, 0, 0)

// What the table says of one field.
struct ConstantInfo {
    std::string_view key;
    ConstantType type;
    bool remote;
    double lowest;   // remote ints and floats only
    double highest;
};

class GameConstants {
public:
#define GAME_CONSTANT_FIELD(tag, T, name, def, remote, lo, hi) static inline T name = def;
    GAME_CONSTANTS_TABLE(GAME_CONSTANT_FIELD)
#undef GAME_CONSTANT_FIELD

    // Every field back to its default (for tests; the game never resets).
    static void ResetToDefaults();

    // Adverts / stars needed to unlock a song after `unlockedCount` unlocks: the first row whose
    // threshold is above the count, else NATUSONG / NSTUSONG.
    static int AdsToUnlock(int unlockedCount);
    static int StarsToUnlock(int unlockedCount);

    static std::span<const ConstantInfo> Table();
    static const ConstantInfo* Find(std::string_view key);

    // Writes one remote text value over the remote field `key`: ints and floats must parse
    // whole with from_chars and lie in the field's range, colours are "#RGB", "#RGBA",
    // "#RRGGBB", "#RRGGBBAA" or a colour name. Otherwise (also for a key that is not remote)
    // the field is unchanged, a line is logged, and false is returned.
    static bool ApplyRemoteValue(std::string_view key, std::string_view text);
};

// An HTML-style colour text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name.
bool ParseHtmlColor(std::string_view text, eng::Color* out);
