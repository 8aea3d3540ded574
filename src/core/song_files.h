#pragma once
// How a song's files are named. The content generator writes these names and the game reads
// them, so both take them from here.
#include <string_view>

namespace core {

inline constexpr std::string_view kInstrumentalSuffix = "_Inst";  // of a song with vocals
inline constexpr std::string_view kVoiceSuffix = "_Voices";
// Chart names: the song's file name for normal, with these suffixes for easy and hard.
inline constexpr std::string_view kEasyChartSuffix = "-easy";
inline constexpr std::string_view kHardChartSuffix = "-hard";

}  // namespace core
