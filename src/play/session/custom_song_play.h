#pragma once
// A custom song, as the game program starts it: a player's analysed audio handed to the level
// controller, and a free play of the default stage's song that places its notes from the
// audio's onsets. In the window, an analysing screen (the file, a plain bar) comes first.
#include <filesystem>
#include <string>

#include "catalogue/song.h"
#include "engine/analysis/audio_analysis.h"

class LevelController;

// Why the analysed audio gives nothing to play (no onset or no beat: a silent file, or a steady
// tone),
// or empty when it can be played.
std::string CustomSongRefusal(const eng::AudioAnalysisResult& analysis);

// The custom song of the next play: its analysis and its clip.
void HandOverCustomSong(LevelController& levels, const eng::AudioAnalysisResult& analysis);

// Makes the level controller for a free play of the default stage's song carrying the custom
// song and loads the play scene, which must be registered. False (and *error says why) when
// the audio gives no notes, or the catalogue or the play scene is missing.
bool StartCustomSongPlay(const eng::AudioAnalysisResult& analysis, DifficultMode difficulty,
                         std::string* error);
