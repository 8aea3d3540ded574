#pragma once
// Built-in sound clips by resource name ("Audio/" + name). The files live under the content
// root's "Sounds/" folder as .wav, .ogg, .mp3 or .flac; each is decoded once and kept.
#include <string_view>

#include "engine/audio/audio_clip.h"

// The resource folder of the built-in sounds and where its files are in the content.
inline constexpr std::string_view kBuiltinSoundFolder = "Audio/";
inline constexpr std::string_view kSoundContentFolder = "Sounds/";

// Nothing when the name is not a plain id ([A-Za-z0-9_.-]+, no ".."), when there is no such
// file, or when it does not decode (that is logged).
eng::AudioClipPtr LoadSoundClip(std::string_view folder, std::string_view name);
