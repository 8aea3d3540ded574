#pragma once
// The game's short sounds outside a song (clicks, countdown, misses, the game-over jingle) and
// the looping menu music, written as Ogg Vorbis into the content's "Sounds/" folder under the
// names the game plays them by.
#include <string>
#include <vector>

#include "synth.h"

namespace contentgen {

struct SoundClip {
  std::string name;  // file name without ".ogg"
  StereoBuffer audio;
};

// Every built-in sound, rendered and levelled; the same on every run.
std::vector<SoundClip> RenderSounds();

// Renders and writes every sound into `folder`. Returns an error text, empty on success.
std::string WriteSounds(const std::string& folder);

}  // namespace contentgen
