#pragma once
// The songs that ship with the game. The order is the free-play order; the first one is the
// first song a new player gets.
#include <array>
#include <string_view>

namespace core {

inline constexpr std::array<std::string_view, 22> kBuiltinSongIds = {
    "nova-reyes_first-light",   "nova-reyes_paper-rockets", "nova-reyes_city-of-echoes",
    "kip-lumen_neon-alley",     "kip-lumen_static-heart",   "kip-lumen_midnight-arcade",
    "mara-vale_tide-runner",    "mara-vale_salt-and-sun",   "mara-vale_harbor-lights",
    "dex-orion_gravity-well",   "dex-orion_solar-drift",    "dex-orion_event-horizon",
    "juno-park_candy-circuit",  "juno-park_bubble-pop",     "juno-park_sugar-rush",
    "rio-sato_desert-wind",     "rio-sato_sand-dancer",     "rio-sato_mirage",
    "lyra-moss_forest-song",    "lyra-moss_moonlit-path",   "lyra-moss_wild-bloom",
    "tempo-twins_final-duet",
};

// Songs open from the start.
inline constexpr std::array<std::string_view, 1> kDefaultUnlockedSongIds = {"tutorial"};

inline constexpr std::string_view kTutorialSongId = "tutorial";

}  // namespace core
