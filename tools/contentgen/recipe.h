#pragma once
// A song recipe: everything the generator needs to compose, chart and render one song.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace contentgen {

struct Recipe {
  std::string id;
  std::string title;
  std::string singer;
  int week = 1;
  bool unlock = false;
  bool vocal = true;
  std::string weekId;  // the week pack that holds the song's stage; empty: built in

  int bpm = 120;
  int keyPitchClass = 0;          // 0 = C
  std::array<int, 7> scale{};     // semitones above the tonic
  std::vector<int> progression;   // 0-based scale degrees, one chord per bar, cycled
  std::string style;
  uint64_t seed = 1;
  double energy = 0.5;            // 0 calm .. 1 busy
  double harmony = 0.3;           // share of strong notes that become two-lane chords on hard

  int introBars = 2;
  int turns = 8;                  // alternating opponent, player, opponent, ...
  int turnBars = 4;
  int outroBars = 2;

  std::array<double, 3> speeds{1.0, 1.0, 1.0};  // easy, normal, hard

  // Hand-written phrases, one per turn; one character per eighth note: a lane digit starts a
  // note, '-' holds it, '.' rests. When present they replace the composed melody at every
  // difficulty.
  std::vector<std::string> patterns;

  int TotalBars() const { return introBars + turns * turnBars + outroBars; }
  double SecondsPerBeat() const { return 60.0 / bpm; }
};

struct RecipeBook {
  std::vector<Recipe> songs;
};

// Reads and checks the recipe document. On failure returns nothing and sets `error`.
std::optional<RecipeBook> ParseRecipes(const nlohmann::json& doc, std::string& error);

// Known style names (drum, bass and chord patterns live in the arranger).
bool IsKnownStyle(const std::string& style);

}  // namespace contentgen
