#pragma once
// The window's screen before a custom song plays: the file's name, a plain bar with the
// analysis's progress, then the play; a file that cannot be played leaves its message there.
#include <filesystem>

#include "catalogue/song.h"

// Builds the screen in the active scene; it analyses the file on a worker.
void ShowCustomSongScreen(const std::filesystem::path& file, DifficultMode difficulty);
