// Checks the generated built-in content: the catalogue, every chart at every difficulty,
// every audio track and the sounds the game plays by name, against what play relies on.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalogue/chart_data.h"
#include "catalogue/song.h"
#include "audio/sound_clips.h"
#include "core/builtin_songs.h"
#include "core/game_constants.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = GAME_BUILT_CONTENT_DIR;
const char* const kSuffixes[] = {"-easy", "", "-hard"};

constexpr double kOpponentShowGap = 0.5;  // an opponent note this close after a player note is hidden
constexpr double kEndMargin = 1.25;        // notes stop being handed out about 1.2 s before the end
constexpr double kBaseNoteSpeed = 8;       // world units per second before the song's factors
constexpr double kLongNoteSize = 2.8;      // drawn length from which a note is a long note

std::optional<std::string> ReadText(const fs::path& path) { return eng::ReadFile(path); }

json ReadJson(const fs::path& path) {
  auto text = ReadText(path);
  if (!text) return json();
  return json::parse(*text, nullptr, false);
}

struct Track {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved
  size_t Frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
  double Seconds() const { return rate ? static_cast<double>(Frames()) / rate : 0; }
  // Root mean square over [from, to) seconds, all channels.
  double Rms(double from, double to) const {
    const size_t a = static_cast<size_t>(std::max(0.0, from) * rate) * channels;
    const size_t b = std::min(samples.size(), static_cast<size_t>(std::max(0.0, to) * rate) * channels);
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
  }
};

// Decodes the whole file; nothing when it does not open or ends early.
std::optional<Track> Decode(const fs::path& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return std::nullopt;
  Track t;
  t.rate = info.samplerate;
  t.channels = info.channels;
  t.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_float(f, t.samples.data(), info.frames);
  sf_close(f);
  if (got != info.frames) return std::nullopt;
  return t;
}

struct Note {
  double time = 0;
  double length = 0;
  int lane = 0;
  bool player = false;
  bool opensTurn = false;  // first note of its segment: the singer comes in after a rest
};

// Walks a chart the way the song clock and note spawning do, and lists what would go wrong.
// `speedFactor` is the song's speed multiple at the chart's difficulty; 0 skips the check that
// every hold scrolls far enough to be drawn as a long note.
std::vector<std::string> ChartProblems(const json& chart, double audioSeconds, std::vector<Note>& notes,
                                       double speedFactor = 0) {
  std::vector<std::string> problems;
  auto problem = [&](const std::string& p) {
    if (problems.size() < 8) problems.push_back(p);
  };
  if (!chart.is_object()) return {"not a JSON object"};
  if (!chart.value("bpm", 0)) problem("bpm missing or 0");
  if (!chart.contains("track_1") || !chart["track_1"].is_array()) return {"no track_1"};

  int sections = 0;
  double lastGroup = -1;
  for (const auto& segment : chart["track_1"]) {
    bool first = true;
    if (!segment.contains("notes") || !segment["notes"].is_array() || segment["notes"].empty()) {
      problem("a segment without note groups stops the song clock");
      continue;
    }
    for (const auto& group : segment["notes"]) {
      if (!group.is_array() || group.empty()) {
        problem("an empty or malformed note group");
        continue;
      }
      const double t = group[0].value("start_time", -1.0);
      if (t <= lastGroup) problem("groups out of time order at " + std::to_string(t));
      lastGroup = t;
      std::vector<int> lanes;
      for (const auto& s : group) {
        ++sections;
        Note n{s.value("start_time", -1.0), s.value("length", -1.0), s.value("note_id", -1),
               s.value("mustHitSection", false), first};
        first = false;
        if (n.time != t) problem("notes of one group at different times near " + std::to_string(t));
        if (n.lane < 0 || n.lane > 3) problem("note id outside 0..3 at " + std::to_string(t));
        if (n.length < 0) problem("negative length at " + std::to_string(t));
        const double speed = (kBaseNoteSpeed + chart.value("speed_offset", 0.0)) * speedFactor;
        if (n.length > 0 && speedFactor > 0 && n.length * speed < kLongNoteSize)
          problem("hold at " + std::to_string(t) + " too short to be drawn as a long note");
        if (!s.contains("notes") || !s["notes"].is_array() || s["notes"].empty())
          problem("a section without a note record at " + std::to_string(t));
        if (n.time + n.length > audioSeconds - kEndMargin)
          problem("note at " + std::to_string(t) + " ends too close to the end of the audio");
        if (std::find(lanes.begin(), lanes.end(), n.lane) != lanes.end())
          problem("two notes in one lane at " + std::to_string(t));
        lanes.push_back(n.lane);
        notes.push_back(n);
      }
    }
  }
  if (notes.empty()) problem("no notes");
  if (chart.value("num_note", -1) != sections) problem("num_note differs from the number of notes");

  double playerEnd = -10;
  std::map<std::pair<bool, int>, double> laneFreeAt;
  for (const Note& n : notes) {
    auto& free = laneFreeAt[{n.player, n.lane}];
    if (n.time < free) problem("a note starts inside a long note of its lane at " + std::to_string(n.time));
    free = n.time + n.length;
    if (n.player) playerEnd = std::max(playerEnd, n.time + n.length);
    else if (n.time - playerEnd <= kOpponentShowGap)
      problem("opponent note at " + std::to_string(n.time) + " follows the player too closely to be shown");
  }
  return problems;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "\n  " + l;
  return out;
}

// "City of Echoes" by "Nova Reyes" -> "nova-reyes_city-of-echoes".
std::string IdOf(const std::string& singer, const std::string& title) {
  auto part = [](const std::string& text) {
    std::string out;
    for (char c : text) out += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  return part(singer) + "_" + part(title);
}

class BuiltInContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { catalogue_ = new json(ReadJson(kContent / "Catalogue" / "main.json")); }
  static void TearDownTestSuite() {
    delete catalogue_;
    catalogue_ = nullptr;
  }
  static const json& Songs() {
    static const json kNone = json::array();
    return catalogue_->is_object() && (*catalogue_)["listSong"].is_array() ? (*catalogue_)["listSong"] : kNone;
  }
  static json* catalogue_;
};
json* BuiltInContent::catalogue_ = nullptr;

TEST_F(BuiltInContent, CatalogueListsTheTutorialThenTheBuiltInSongsInWeeks) {
  ASSERT_TRUE(catalogue_->is_object()) << "missing or unreadable " << kContent / "Catalogue" / "main.json";
  std::vector<std::string> ids, expected{std::string(core::kTutorialSongId)};
  for (auto id : core::kBuiltinSongIds) expected.emplace_back(id);
  for (const auto& s : Songs()) ids.push_back(s.value("id", ""));
  ASSERT_EQ(ids, expected);

  // The tutorial runs only on the first song of the list, and the default week order (digits
  // 1 to 9) keeps weeks 0 to 8.
  EXPECT_EQ(Songs()[0]["week"], 0);
  int previousWeek = 0;
  for (size_t i = 0; i < Songs().size(); ++i) {
    const json& s = Songs()[i];
    SCOPED_TRACE(s.value("id", ""));
    const int week = s.value("week", -1);
    if (i > 0) {
      EXPECT_TRUE(week == previousWeek || week == previousWeek + 1) << "weeks must run without gaps";
      EXPECT_GE(week, 1) << "the tutorial is alone in week 0";
      EXPECT_LE(week, 8);
      EXPECT_EQ(s.value("id", ""), IdOf(s.value("singer", ""), s.value("songName", "")));
    }
    previousWeek = week;
    EXPECT_FALSE(s.value("songName", "").empty());
    EXPECT_TRUE(s.value("hasSongData", false));
    EXPECT_FALSE(s.value("IsOnline", true));
    // A song of a week pack has its stage in "packs/<weekId>/", not among the built-in stages.
    const std::string pack = s.value("weekId", "");
    EXPECT_EQ(s.value("isIncludeInBuild", false), pack.empty());
    const std::string map = "maps/" + s.value("id", "") + ".json";
    EXPECT_EQ(fs::exists(kContent / map), pack.empty()) << map;
    if (!pack.empty()) {
      EXPECT_TRUE(fs::exists(kContent / "packs" / pack / map)) << map;
    }
    for (const char* key : {"speedMultipleEasy", "speedMultiple", "speedMultipleHard"})
      EXPECT_GT(s.value(key, 0.0), 0.0) << key;
  }
}

TEST_F(BuiltInContent, EveryAudioTrackDecodesAndTheTracksOfASongMatch) {
  ASSERT_FALSE(Songs().empty());
  for (const auto& s : Songs()) {
    const std::string id = s.value("id", "");
    SCOPED_TRACE(id);
    const bool vocal = s.value("hasVocal", true);
    const auto inst = Decode(kContent / "MusicData" / (id + (vocal ? "_Inst" : "") + ".mp3"));
    ASSERT_TRUE(inst) << "instrumental track missing or undecodable";
    EXPECT_EQ(inst->rate, 44100);
    EXPECT_EQ(inst->channels, 2);
    float peak = 0;
    for (float v : inst->samples) peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 0.99f) << "clipped";
    EXPECT_GT(peak, 0.05f) << "silent";
    if (!vocal) {
      EXPECT_FALSE(fs::exists(kContent / "MusicData" / (id + "_Voices.mp3")));
      continue;
    }
    const auto voice = Decode(kContent / "MusicData" / (id + "_Voices.mp3"));
    ASSERT_TRUE(voice) << "voice track missing or undecodable";
    EXPECT_EQ(voice->Frames(), inst->Frames()) << "the two tracks play together and must end together";
    EXPECT_EQ(voice->channels, inst->channels);

    // The singers sing what the chart asks for: nothing before the first note, a voice at
    // the start of every note of the fullest chart, heard when the note reaches the judge line.
    std::vector<Note> notes;
    const auto problems = ChartProblems(ReadJson(kContent / "Level" / (id + "-hard.json")), inst->Seconds(), notes);
    ASSERT_FALSE(notes.empty()) << Join(problems);
    const double lead = double(GameConstants::DTPMUSIC) + double(GameConstants::DTCDEF);
    EXPECT_LT(voice->Rms(0, notes.front().time + lead - 0.05), 1e-3) << "voice before the first note";
    // After a rest the voice must come in right at the note, not before or after it.
    int unsung = 0, misplaced = 0;
    double firstUnsung = -1, firstMisplaced = -1;
    for (const Note& n : notes) {
      const double heard = n.time + lead;
      const double after = voice->Rms(heard + 0.02, heard + 0.07);
      if (after < 0.01 && unsung++ == 0) firstUnsung = n.time;
      if (n.opensTurn && after < 3 * voice->Rms(heard - 0.07, heard - 0.02) && misplaced++ == 0)
        firstMisplaced = n.time;
    }
    EXPECT_EQ(unsung, 0) << "notes without a voice, the first at " << firstUnsung << " s";
    EXPECT_EQ(misplaced, 0) << "notes after a rest whose voice does not start with them, the first at "
                            << firstMisplaced << " s";
  }
}

TEST_F(BuiltInContent, EveryChartIsPlayableToTheEndOfItsAudio) {
  ASSERT_FALSE(Songs().empty());
  for (const auto& s : Songs()) {
    const std::string id = s.value("id", "");
    const bool vocal = s.value("hasVocal", true);
    SF_INFO info{};
    SNDFILE* f = sf_open((kContent / "MusicData" / (id + (vocal ? "_Inst" : "") + ".mp3")).c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << id;
    sf_close(f);
    const double audioSeconds = static_cast<double>(info.frames) / info.samplerate;

    size_t previousCount = 0;
    const char* const speedKeys[] = {"speedMultipleEasy", "speedMultiple", "speedMultipleHard"};
    for (int d = 0; d < 3; ++d) {
      const std::string name = id + kSuffixes[d];
      SCOPED_TRACE(name);
      const fs::path path = kContent / "Level" / (name + ".json");
      const auto text = ReadText(path);
      ASSERT_TRUE(text) << "missing " << path;
      // Keys are expanded by plain text replacement before parsing; a chart written with full
      // keys must hold none of the abbreviations, or its values would be rewritten.
      for (const char* a : {"a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1", "i1", "k1", "l1", "n1", "o1", "p1"})
        EXPECT_EQ(text->find(a), std::string::npos) << "holds \"" << a << "\"";
      const json chart = json::parse(*text, nullptr, false);
      ASSERT_FALSE(chart.is_discarded()) << "not JSON";
      EXPECT_GT(chart.value("bpm", 0), 0);
      EXPECT_EQ(chart.value("songName", ""), s.value("songName", ""));
      EXPECT_EQ(chart.value("singer", ""), s.value("singer", ""));

      std::vector<Note> notes;
      const auto problems = ChartProblems(chart, audioSeconds, notes, s.value(speedKeys[d], 1.0));
      EXPECT_TRUE(problems.empty()) << Join(problems);
      EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const Note& n) { return n.player; }));
      EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const Note& n) { return !n.player; }));
      // Each difficulty is denser than the one below; the tutorial is the same at all three.
      if (id == core::kTutorialSongId) {
        if (previousCount) {
          EXPECT_EQ(notes.size(), previousCount);
        }
      } else {
        EXPECT_GT(notes.size(), previousCount);
      }
      previousCount = notes.size();
    }
  }
}

// The built-in resources alone: no stage charts, no downloaded copies in the data folder.
class BuiltInCharts : public ChartSource {
 public:
  const std::vector<std::string>* StageCharts() const override { return nullptr; }
  std::optional<std::string> DataFile(const std::string&) const override { return std::nullopt; }
  std::optional<std::string> BuiltIn(const std::string& path, std::string* fault) const override {
    return game_.BuiltIn(path, fault);
  }

 private:
  GameChartSource game_;
};

TEST(BuiltInContentThroughTheGame, EverySongLoadsWithItsChartsAndAudio) {
  const auto catalogue = LoadSongData("Catalogue/main");
  ASSERT_TRUE(catalogue);
  ASSERT_EQ(catalogue->listSong.size(), core::kBuiltinSongIds.size() + 1);
  const BuiltInCharts source;
  for (const auto& song : catalogue->listSong) {
    SCOPED_TRACE(song->id);
    const auto inst = eng::ResolveResource("MusicData/" + song->GetInstFileName() + ".mp3");
    ASSERT_TRUE(inst);
    if (song->hasVocal) {
      EXPECT_TRUE(eng::ResolveResource("MusicData/" + song->GetVoiceFileName() + ".mp3"));
    }
    SF_INFO info{};
    SNDFILE* f = sf_open(inst->c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    sf_close(f);
    const double audioSeconds = static_cast<double>(info.frames) / info.samplerate;

    for (DifficultMode mode : {DifficultMode::easy, DifficultMode::normal, DifficultMode::hard}) {
      const std::string name = ChartFileName(song->GetFileName(), mode);
      SCOPED_TRACE(name);
      const ChartLoadResult r = LoadChart(song->id, name, mode, source);
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_EQ(r.source, ChartOrigin::BuiltIn);
      EXPECT_GT(r.chart.bpm, 0);
      EXPECT_EQ(r.chart.songName, song->songName);
      EXPECT_GT(song->GetSpeedMultiple(mode), 0.f);
      int sections = 0;
      float lastEnd = 0;
      for (const auto& segment : r.chart.segments)
        for (const auto& group : segment.notes)
          for (const auto& section : group) {
            ++sections;
            EXPECT_FALSE(section.notes.empty());
            lastEnd = std::max(lastEnd, section.start_time + section.length);
          }
      EXPECT_GT(sections, 0);
      EXPECT_EQ(r.chart.numNote, sections);
      EXPECT_LE(lastEnd, audioSeconds - kEndMargin);
    }
  }
}

// Every sound the game plays by name, found the way the sound manager finds it. The countdown
// steps come 0.5 s apart and a dialogue blip repeats at its own length, hence their limits.
TEST(BuiltInSounds, EverySoundThePlayAndMenusNameIsThereAudibleUnclippedAndShort) {
  struct Case {
    const char* name;
    double maxSeconds;
    bool loops;
  };
  const Case cases[] = {
      {"missnote1", 0.3, false},   {"missnote2", 0.3, false},   {"missnote3", 0.3, false},
      {"intro1", 0.5, false},      {"intro2", 0.5, false},      {"intro3", 0.5, false},
      {"intro4", 0.5, false},      {"intro5", 1.0, false},      {"confirmMenu", 0.6, false},
      {"clickText", 0.2, false},   {"se_bt", 0.4, false},       {"se_bt_ok", 0.4, false},
      {"se_bt_cancel", 0.4, false}, {"pixelText", 0.15, false}, {"gameOverEnd", 2.5, false},
      {"menuTheme", 35.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const eng::AudioClipPtr clip = LoadSoundClip(kBuiltinSoundFolder, c.name);
    ASSERT_TRUE(clip) << "missing or undecodable under " << kContent / kSoundContentFolder;
    EXPECT_LT(clip->lengthSeconds(), c.maxSeconds);
    const std::vector<float>& s = clip->samples();
    const size_t ch = static_cast<size_t>(clip->channels());
    const size_t frames = static_cast<size_t>(clip->frames());
    ASSERT_GT(frames, 4u);
    float peak = 0;
    double energy = 0;
    for (float v : s) {
      peak = std::max(peak, std::abs(v));
      energy += static_cast<double>(v) * v;
    }
    EXPECT_LT(peak, 0.99f) << "clipped";
    EXPECT_GT(peak, 0.05f) << "silent";
    EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.01) << "too quiet";
    if (!c.loops) {
      // A sound that ends must end quietly, or it clicks when it stops.
      for (size_t k = 0; k < ch; ++k) EXPECT_LT(std::abs(s[(frames - 1) * ch + k]), 0.02f);
      continue;
    }
    // Music that loops: across the wrap the wave bends no more sharply than it does anywhere
    // in the 10 ms on either side, so the seam does not click.
    auto at = [&](size_t frame, size_t k) { return s[(frame % frames) * ch + k]; };
    auto bend = [&](size_t frame, size_t k) {  // second difference centred on `frame`
      return std::abs(at(frame + frames - 1, k) - 2 * at(frame, k) + at(frame + 1, k));
    };
    const size_t window = static_cast<size_t>(clip->sampleRate() / 100);
    for (size_t k = 0; k < ch; ++k) {
      float around = 0;
      for (size_t i = 2; i < window; ++i) around = std::max({around, bend(i, k), bend(frames - i, k)});
      EXPECT_LE(std::max(bend(0, k), bend(frames - 1, k)), 2 * around + 1e-4f) << "channel " << k;
    }
  }
}

}  // namespace
