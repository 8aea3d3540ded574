#pragma once
// Renders a composed song: drums, bass and chords on the instrumental track, both singers on
// the voice track (or the melody as a lead instrument when the song has no vocal track).
#include "composer.h"
#include "recipe.h"
#include "synth.h"

namespace contentgen {

struct SongAudio {
  StereoBuffer instrumental;
  StereoBuffer voice;  // empty when the song has no vocal track
};

SongAudio Render(const Recipe& recipe, const Score& score);

// Length of the rendered audio: the lead before the first bar (see SoundLead in the
// arranger), the bars, and a short ringing tail.
double SongSeconds(const Recipe& recipe);

}  // namespace contentgen
