#include "chart_writer.h"

#include <algorithm>
#include <cmath>

#include "core/song_files.h"

namespace contentgen {
namespace {

constexpr double kBaseNoteSpeed = 8.0;  // world units per second at speed factor 1
constexpr double kNoteSize = 1.6;       // least drawn length of a note

// Seconds and speeds go out with at most three decimals, so the text never needs an exponent
// (an exponent such as "1e1" would be taken for an abbreviated key when the chart is read).
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }
int Millis(double seconds) { return static_cast<int>(std::lround(seconds * 1000.0)); }

nlohmann::ordered_json Section(const ChartNote& n, int num) {
  nlohmann::ordered_json record = {
      {"note_id", n.lane}, {"start_time", n.time}, {"length", n.length},
      {"vol", 1.0},        {"sub_size_y", 0.0},
  };
  return {
      {"num", num},
      {"note_id", n.lane},
      {"mustHitSection", n.side == Side::Player},
      {"length", n.length},
      {"size_y", Round3(std::max(n.length * kBaseNoteSpeed, kNoteSize))},
      {"start_time", n.time},
      {"notes", nlohmann::ordered_json::array({record})},
      {"extra_notes", nlohmann::ordered_json::array()},
  };
}

// A rough top score of the player's notes, for the three star scores the chart carries.
int TopScore(const std::vector<ChartNote>& notes, Difficulty difficulty) {
  int total = 0;
  for (const auto& n : notes) {
    if (n.side != Side::Player) continue;
    total += n.length > 0
                 ? static_cast<int>(std::ceil(n.length * kBaseNoteSpeed / kNoteSize)) + 2 + difficulty
                 : 3 + difficulty;
  }
  return total;
}

}  // namespace

std::string ChartFileName(const std::string& base, Difficulty difficulty) {
  switch (difficulty) {
    case kEasy: return base + std::string(core::kEasyChartSuffix);
    case kHard: return base + std::string(core::kHardChartSuffix);
    default: return base;
  }
}

nlohmann::ordered_json BuildChart(const Recipe& r, const std::vector<ChartNote>& notes,
                                  Difficulty difficulty) {
  const double barSeconds = r.SecondsPerBeat() * 4;
  nlohmann::ordered_json segments = nlohmann::ordered_json::array();
  int num = 0;
  double longest = 0;
  size_t i = 0;
  for (int turn = 0; turn < r.turns; ++turn) {
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    // Notes of one time form one group: they are drawn side by side at the same height.
    while (i < notes.size() && notes[i].turn == turn) {
      nlohmann::ordered_json group = nlohmann::ordered_json::array();
      const double t = notes[i].time;
      while (i < notes.size() && notes[i].turn == turn && notes[i].time == t) {
        group.push_back(Section(notes[i], ++num));
        longest = std::max(longest, notes[i].length);
        ++i;
      }
      groups.push_back(std::move(group));
    }
    if (groups.empty()) continue;  // the song clock cannot step over an empty segment
    const double start = (r.introBars + turn * r.turnBars) * barSeconds;
    segments.push_back({
        {"segment_name", turn % 2 == 0 ? "opponent" : "player"},
        {"start_time", Millis(start)},
        {"end_time", Millis(start + r.turnBars * barSeconds)},
        {"speed", 1.0},
        {"offset_time", 0},
        {"notes", std::move(groups)},
    });
  }
  const int top = TopScore(notes, difficulty);
  return {
      {"songName", r.title},
      {"singer", r.singer},
      {"bpm", r.bpm},
      {"speed_offset", 0.0},
      {"num_note", num},
      {"min_length", 0},
      {"max_length", Millis(longest)},
      {"score_star_1", top * 3 / 10},
      {"score_star_2", top * 6 / 10},
      {"score_star_3", top * 9 / 10},
      {"track_1", std::move(segments)},
  };
}

nlohmann::ordered_json BuildCatalogue(const RecipeBook& book,
                                      const std::map<int, std::string>* opponents) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Recipe& r : book.songs) {
    auto& entry = list.emplace_back(nlohmann::ordered_json{
        {"songName", r.title},
        {"singer", r.singer},
        {"id", r.id},
        {"fileId", ""},
        {"speedMultipleEasy", Round3(r.speeds[0])},
        {"speedMultiple", Round3(r.speeds[1])},
        {"speedMultipleHard", Round3(r.speeds[2])},
        {"hasVocal", r.vocal},
        {"week", r.week},
        {"weekId", r.weekId},
        {"isDataSwap", false},
        {"isSelectBackground", true},
        {"isIncludeInBuild", r.weekId.empty()},
        {"isMappingNote", false},
        {"unlock", r.unlock},
        {"IsOnline", false},
        {"hasSongData", true},
        {"costAds", 0},
    });
    if (opponents)
      if (auto it = opponents->find(r.week); it != opponents->end()) {
        entry["myCharacterIcon"] = "Art/chars/default-bf-icon";
        entry["opCharacterIcon"] = "Art/chars/" + it->second + "-icon";
      }
  }
  return {{"listSong", std::move(list)}};
}

}  // namespace contentgen
