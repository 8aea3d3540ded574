#pragma once
// Plays one song headless in test mode, where every note touches itself, from the start of the
// "Game" scene to the end of the song, and reports the play's tallies. Used by the game
// program's --autoplay command and by the tests of the built-in songs.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/song.h"

class LevelController;

struct AutoplayResult {
    std::string song;
    DifficultMode difficulty = DifficultMode::normal;
    int score = 0;
    int misses = 0;
    int perfectCount = 0;
    int judgedCount = 0;
    float accuracy = 100.0f;
    float perfectShare = 0.0f;
    int health = 0;
    bool won = false;  // the song played to its end; false when health ran out or time did
    std::optional<int> onsets;  // a custom song's onset count
};

struct AutoplayOutcome {
    bool ok = false;
    // Why the song was not played: no content or catalogue, an unknown song, or its chart or
    // audio does not load (naming the file).
    std::string error;
    AutoplayResult result;
};

// The ids of the main catalogue ("Catalogue/main" under the content root), in its order;
// empty, and *error says why, when there is no content folder or catalogue or it holds none.
std::vector<std::string> CatalogueSongIds(std::string* error = nullptr);

// "easy", "normal" or "hard"; nullopt for anything else.
std::optional<DifficultMode> ParseDifficulty(std::string_view name);

// Makes its own Engine, so none may be alive. The content root, the data folder and the stored
// settings must be set up; a chart in the data folder under the song's chart name is played in
// place of the built-in one. TEST_MODE is switched on for the run and restored after it.
// `prepare`, when given, runs once the level controller has the song's choice and before the
// play scene starts (a custom song hands over its clip and analysis there).
AutoplayOutcome RunAutoplay(std::string_view songId, DifficultMode difficulty,
                            const std::function<void(LevelController&)>& prepare = {});

// What the program sets up on each autoplay engine before the play scene loads, as a plain run
// does (the remote configuration); nothing when unset.
void SetAutoplayEngineSetUp(std::function<void()> setUp);

// One line of JSON: song, difficulty, score, misses, perfectCount, judgedCount, accuracy,
// perfectShare, health, won, and onsets when set.
std::string AutoplayJson(const AutoplayResult& result);
