#pragma once
// What a player's audio file says of itself without being decoded: its length, from its header.
#include <filesystem>
#include <optional>

namespace eng {

// Seconds of audio in the file; nothing when it cannot be opened as audio.
std::optional<double> AudioFileSeconds(const std::filesystem::path& path);

}  // namespace eng
