#pragma once
// Telling audio from other files before the decoder is given them.
#include <filesystem>

namespace eng {

// Why a file that is not audio the game reads cannot be decoded.
inline constexpr const char* kNotAudioText =
    "no format the game reads (MP3, Ogg, FLAC, WAV...) matches its contents";

// False for a file named .mp3 that holds no MP3 tag or frame and no other format the decoder
// knows by its contents. Given it by name, the decoder would go by the extension and try it as
// MP3, whose reader prints its own notes on standard error as it fails.
bool MayBeAudio(const std::filesystem::path& file);

}  // namespace eng
