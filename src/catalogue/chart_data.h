#pragma once
// A song's chart at one difficulty: segments of note groups of sections, each section holding
// its note records. The chart owns everything below it; vectors are filled once by the loader
// and never resized afterwards, so references handed out by the song clock stay valid for the
// chart's lifetime (also across a move of the ChartData).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalogue/song.h"

// One note record of a section.
class NoteTiming {
public:
    float startTime = 0.0f;
    int noteId = 0;
    float vol = 0.0f;
    float length = 0.0f;
    int offsetTime = 0;
    float subSizeY = 0.0f;
    bool isTaken = false;
    bool isTakenForTest = false;

    NoteTiming() = default;
    NoteTiming(int noteId, float vol, float startTime, float length, int offsetTime = 0,
               float subSizeY = 0.0f)
        : startTime(startTime), noteId(noteId), vol(vol), length(length), offsetTime(offsetTime),
          subSizeY(subSizeY) {}

    void Reset() {
        isTaken = false;
        isTakenForTest = false;
    }
};

// A section: one note of the chart. Members carry the chart keys' names.
struct ChartSection {
    int num = 0;
    int note_id = 0;
    bool mustHitSection = false;  // the player's note (before any side swap)
    float length = 0.0f;          // hold length in seconds; 0 means the chart's minLength
    float size_y = 0.0f;
    float start_time = 0.0f;      // seconds on the song clock
    float speed = 0.0f;           // the enclosing segment's speed
    std::vector<NoteTiming> notes;
    std::vector<NoteTiming> extra_notes;
};

// Sections due together; the loader never leaves a group empty.
using NoteGroup = std::vector<ChartSection>;

struct ChartSegment {
    int start_time = 0;
    int end_time = 0;
    float speed = 0.0f;
    int offset_time = 0;
    nlohmann::json segment_name;  // as read, null when absent
    std::vector<NoteGroup> notes;  // the loader never leaves a segment without groups
};

class ChartData {
public:
    std::vector<ChartSegment> segments;
    int maxLength = 0;
    float speedOffset = 0.0f;
    int minLength = 0;  // stored only
    int numNote = 0;
    int scoreStar1 = 0;
    int scoreStar2 = 0;
    int scoreStar3 = 0;
    int bpm = 0;
    std::string songName;
    std::string singer;
    std::string songId;

    ChartData() = default;  // no segments
};

// Where a chart's text was found.
enum class ChartOrigin { None, Stage, DataFolder, BuiltIn };

struct ChartLoadResult {
    bool ok = false;
    std::string error;                       // why the load failed; empty when ok
    ChartOrigin source = ChartOrigin::None;  // the source whose text was used (or failed)
    std::string file;                        // that text's name, for messages
    ChartData chart;                         // empty (but for songId) when not ok
};

// The three places a chart text can come from. Tests substitute their own.
class ChartSource {
public:
    virtual ~ChartSource() = default;
    // The chart texts embedded in the song's stage, indexed by difficulty (easy, normal,
    // hard); null when there is no stage data.
    virtual const std::vector<std::string>* StageCharts() const = 0;
    // A file in the data folder, by its path relative to it ("/" + name + ".json");
    // nullopt when there is no such file, "" when it cannot be read.
    virtual std::optional<std::string> DataFile(const std::string& path) const = 0;
    // A built-in text resource ("Level/" + name); nullopt when missing or not text, and then
    // *fault (when given) says what is wrong with a file that is there, naming it.
    virtual std::optional<std::string> BuiltIn(const std::string& path,
                                               std::string* fault) const = 0;
};

// The game's sources: the given stage charts (may be null), the data folder, the resources.
class GameChartSource : public ChartSource {
public:
    explicit GameChartSource(const std::vector<std::string>* stageCharts = nullptr)
        : stageCharts_(stageCharts) {}
    const std::vector<std::string>* StageCharts() const override { return stageCharts_; }
    std::optional<std::string> DataFile(const std::string& path) const override;
    std::optional<std::string> BuiltIn(const std::string& path,
                                       std::string* fault) const override;

private:
    const std::vector<std::string>* stageCharts_;
};

// Largest chart text accepted, and deepest JSON nesting.
inline constexpr std::size_t kMaxChartTextBytes = 16u << 20;
inline constexpr int kMaxChartDepth = 64;

// Finds the chart text of fileName (already carrying its difficulty suffix, see
// ChartFileName) and builds the chart. Order: the stage chart at `difficulty` when the stage
// list is not empty and holds that index; else the data-folder file "/" + fileName + ".json"
// (a copy that is empty or does not load is logged and skipped); else the resource
// "Level/" + fileName. Never throws; logs.
ChartLoadResult LoadChart(std::string_view songId, std::string_view fileName,
                          DifficultMode difficulty, const ChartSource& source);
// The same with GameChartSource over the given stage charts.
ChartLoadResult LoadChart(std::string_view songId, std::string_view fileName,
                          DifficultMode difficulty,
                          const std::vector<std::string>* stageCharts = nullptr);

// Builds a chart from one chart text: parsed once, object keys that are exactly an
// abbreviation ("a1", "b1", ...) read as their full names, values as written. The JSON tree is
// gone when this returns. source is left None.
ChartLoadResult ParseChart(std::string_view text, std::string_view songId);
