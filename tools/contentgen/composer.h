#pragma once
// Composition: the melody both singers sing (call and answer, turn by turn), the chords under
// it, and the chart of each difficulty picked from that melody.
#include <array>
#include <vector>

#include "recipe.h"

namespace contentgen {

enum class Side { Opponent, Player };

// One sung note. Times are in sixteenth-note steps from the start of the song.
struct SungNote {
  Side side = Side::Opponent;
  int turn = 0;
  int onset = 0;      // step
  int duration = 0;   // steps until the next note or rest
  int degree = 0;     // 0..7 above the tonic of the singer's register; lane = degree / 2
  int harmony = -1;   // second degree sung with it on hard, -1 when none
  int weight = 0;     // metric weight of the onset: 4 downbeat .. 0 sixteenth
  double holdRoll = 0;  // fixed per note, so difficulties agree on which notes may hold
  int vowel = 0;
};

struct Score {
  std::vector<SungNote> notes;  // in time order
  std::vector<int> chords;      // root degree of each bar
  double stepSeconds = 0;       // length of a sixteenth
  int totalBars = 0;
};

enum Difficulty { kEasy = 0, kNormal = 1, kHard = 2 };

struct ChartNote {
  double time = 0;    // seconds on the song clock
  double length = 0;  // seconds; 0 for a tap
  int lane = 0;       // 0..3
  Side side = Side::Opponent;
  int turn = 0;
};

inline int LaneOfDegree(int degree) { return degree / 2; }

Score Compose(const Recipe& recipe);

// Seconds a note is sung (and held, when the chart makes it a long note).
double SungSeconds(const SungNote& note, double stepSeconds);

// The chart of one difficulty: a subset of the sung notes, sorted by time then lane.
std::vector<ChartNote> PickChart(const Recipe& recipe, const Score& score, Difficulty difficulty);

}  // namespace contentgen
