#pragma once
// Mastering and writing of the audio tracks.
#include <string>

#include "synth.h"

namespace contentgen {

// Scales the tracks together so that they sit at one loudness across songs and neither they
// nor their sum comes near full scale. `voice` may be empty.
void Master(StereoBuffer& instrumental, StereoBuffer& voice);

enum class AudioCodec { Mp3, Vorbis };

// MP3 when this libsndfile can write it, else Ogg Vorbis (the file keeps its ".mp3" name,
// which the game looks for; the decoder reads the content, not the name).
AudioCodec ChooseCodec();

// Writes the whole file through a temporary name; the same audio gives the same bytes on every
// run. Returns an error text, empty on success.
std::string WriteAudio(const std::string& path, const StereoBuffer& audio, AudioCodec codec);

}  // namespace contentgen
