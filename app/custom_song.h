#pragma once
// game --custom FILE [--difficulty D]: a player's own audio file goes through the custom-song
// flow of the menus without what needs a hand (the chooser and the adverts): it is analysed,
// then played on the stage last chosen in the chooser (a drawn stage song when none is) with
// its notes placed from the audio's onsets.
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

// In the window, once it is open: the "your song" screen with the overlay's bar while the file
// is analysed, then the play; a file that cannot be played leaves its message on that screen,
// whose menus stay usable.
void StartCustomSongWindow(const CustomSongOptions& options);
