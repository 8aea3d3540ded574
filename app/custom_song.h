#pragma once
// game --custom FILE [--difficulty D]: a player's own audio file is analysed, then played on
// the default stage with its notes placed from the audio's onsets.
#include <filesystem>
#include <optional>

#include "catalogue/song.h"

struct CustomSongOptions {
    std::filesystem::path file;
    DifficultMode difficulty = DifficultMode::normal;
    bool autoplay = false;
    std::optional<int> frames;  // stop after this many frames
};

// Headless: a progress line on standard error while the file is analysed; with autoplay, the
// one-line JSON result of the play (with "onsets", the onset count) on standard output. Exit
// status 0, or 2 with a message on standard error for a file that cannot be played.
int RunCustomSongHeadless(const CustomSongOptions& options);

// In the window, once it is open: a bar while the file is analysed, then the play; a file that
// cannot be played leaves its message on screen until the window is closed.
void StartCustomSongWindow(const CustomSongOptions& options);
