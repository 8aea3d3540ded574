/*
 * Declares the song flags and carries out the command they ask for. CLI11 writes each parsed value
 * straight into the SongCommandFlags given at declaration, so that struct must outlive the parse;
 * RunSongCommand then reads it. Results go to standard output and failures to standard error,
 * which keeps the output fit for a pipe.
 */
#include "autoplay_cli.h"

#include <cstdio>

#include "autoplay.h"

void DeclareSongCommandFlags(CLI::App& app, SongCommandFlags& flags) {
    app.add_flag("--list-songs", flags.listSongs, "Print the catalogue's song ids, one a line");
    app.add_flag("--autoplay", flags.autoplay,
                 "Play a song (--song or --custom) by itself in test mode and print its result as JSON");
    app.add_option("--song", flags.song, "Song id to play, in every run (game --list-songs lists them)")
        ->check([](const std::string& v) {
            return v.empty() ? std::string("the song id cannot be empty") : std::string();
        });
    app.add_option("--difficulty", flags.difficulty, "easy, normal or hard (default normal), in every run")
        ->check(CLI::IsMember({"easy", "normal", "hard"}));
}

int RunSongCommand(const SongCommandFlags& flags) {
    if (flags.listSongs) {
        std::string error;
        const auto ids = CatalogueSongIds(&error);
        if (ids.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        for (const auto& id : ids) std::printf("%s\n", id.c_str());
        std::fflush(stdout);
        // With both flags given, the listing comes first and the play follows, so the JSON line
        // comes after the ids.
        if (!flags.autoplay) return 0;
    }
    if (flags.song.empty()) {
        std::fprintf(stderr, "--autoplay needs --song ID or --custom FILE\n");
        return 2;
    }
    // The flag's own check runs only during parsing; this one covers flags filled in by other
    // code.
    const auto difficulty = ParseDifficulty(flags.difficulty);
    if (!difficulty) {
        std::fprintf(stderr, "Unknown difficulty \"%s\"\n", flags.difficulty.c_str());
        return 2;
    }
    const AutoplayOutcome outcome = RunAutoplay(flags.song, *difficulty);
    if (!outcome.ok) {
        std::fprintf(stderr, "%s\n", outcome.error.c_str());
        return 2;
    }
    std::printf("%s\n", AutoplayJson(outcome.result).c_str());
    std::fflush(stdout);
    return 0;
}
