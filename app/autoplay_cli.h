#pragma once
// The game program's song commands:
//   game --list-songs
//   game --headless --autoplay --song ID [--difficulty easy|normal|hard] [--data-dir DIR]
// main declares them with the other flags and, once storage is prepared, hands over to
// RunSongCommand when one was asked for.
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

struct SongCommandFlags {
    bool listSongs = false;
    bool autoplay = false;
    std::string song;
    std::string difficulty = "normal";

    bool Requested() const { return listSongs || autoplay; }
};

void DeclareSongCommandFlags(CLI::App& app, SongCommandFlags& flags);

// The exit status: 0 done; 2, with the message on standard error, when there is no content
// folder or catalogue, the song is unknown, or its chart or audio does not load. Output goes
// to standard output.
int RunSongCommand(const SongCommandFlags& flags);
