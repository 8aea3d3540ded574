#include "recipe.h"

#include <algorithm>
#include <map>
#include <regex>

namespace contentgen {
namespace {

const std::map<std::string, std::array<int, 7>>& Scales() {
  static const std::map<std::string, std::array<int, 7>> kScales = {
      {"major", {0, 2, 4, 5, 7, 9, 11}},      {"minor", {0, 2, 3, 5, 7, 8, 10}},
      {"dorian", {0, 2, 3, 5, 7, 9, 10}},     {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
      {"harmonicMinor", {0, 2, 3, 5, 7, 8, 11}},
  };
  return kScales;
}

std::optional<int> PitchClass(const std::string& name) {
  static const std::map<std::string, int> kNames = {
      {"C", 0},  {"C#", 1}, {"Db", 1},  {"D", 2},   {"D#", 3}, {"Eb", 3}, {"E", 4},
      {"F", 5},  {"F#", 6}, {"Gb", 6},  {"G", 7},   {"G#", 8}, {"Ab", 8}, {"A", 9},
      {"A#", 10}, {"Bb", 10}, {"B", 11},
  };
  auto it = kNames.find(name);
  if (it == kNames.end()) return std::nullopt;
  return it->second;
}

bool SafeId(const std::string& id) {
  static const std::regex kId("[A-Za-z0-9_.-]+");
  return std::regex_match(id, kId) && id.find("..") == std::string::npos;
}

// Chart text is expanded by plain replacement of these pairs; our own texts must not hold them.
bool HoldsAbbreviation(const std::string& text) {
  static const char* kAbbreviations[] = {"a1", "b1", "c1", "d1", "e1", "f1", "g1",
                                         "h1", "i1", "k1", "l1", "n1", "o1", "p1"};
  for (const char* a : kAbbreviations)
    if (text.find(a) != std::string::npos) return true;
  return false;
}

struct Reader {
  const nlohmann::json& j;
  std::string& error;
  std::string where;

  bool Fail(const std::string& what) {
    if (error.empty()) error = where + ": " + what;
    return false;
  }
  bool Str(const char* key, std::string& out, bool required = true) {
    if (!j.contains(key)) return !required || Fail(std::string("missing \"") + key + "\"");
    if (!j[key].is_string()) return Fail(std::string("\"") + key + "\" must be text");
    out = j[key].get<std::string>();
    return true;
  }
  bool Int(const char* key, int& out, int lo, int hi, bool required = true) {
    if (!j.contains(key)) return !required || Fail(std::string("missing \"") + key + "\"");
    if (!j[key].is_number_integer()) return Fail(std::string("\"") + key + "\" must be an integer");
    long long v = j[key].get<long long>();
    if (v < lo || v > hi)
      return Fail(std::string("\"") + key + "\" must lie in " + std::to_string(lo) + ".." +
                  std::to_string(hi));
    out = static_cast<int>(v);
    return true;
  }
  bool Num(const char* key, double& out, double lo, double hi, bool required = true) {
    if (!j.contains(key)) return !required || Fail(std::string("missing \"") + key + "\"");
    if (!j[key].is_number()) return Fail(std::string("\"") + key + "\" must be a number");
    double v = j[key].get<double>();
    if (!(v >= lo && v <= hi)) return Fail(std::string("\"") + key + "\" is out of range");
    out = v;
    return true;
  }
  bool Bool(const char* key, bool& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) return Fail(std::string("\"") + key + "\" must be true or false");
    out = j[key].get<bool>();
    return true;
  }
};

bool ReadSong(const nlohmann::json& j, size_t index, Recipe& r, std::string& error) {
  if (!j.is_object()) {
    error = "song " + std::to_string(index) + " is not an object";
    return false;
  }
  Reader in{j, error, "song " + std::to_string(index)};
  if (!in.Str("id", r.id)) return false;
  in.where = "song \"" + r.id + "\"";
  if (!SafeId(r.id)) return in.Fail("id must match [A-Za-z0-9_.-]+ without \"..\"");
  std::string key, scale;
  int seed = 1;
  bool ok = in.Str("title", r.title) && in.Str("singer", r.singer) &&
            in.Int("week", r.week, 0, 99) && in.Bool("unlock", r.unlock) &&
            in.Bool("vocal", r.vocal) && in.Int("bpm", r.bpm, 60, 200) &&
            in.Str("key", key) && in.Str("scale", scale) && in.Str("style", r.style) &&
            in.Int("seed", seed, 0, 1 << 30) && in.Num("energy", r.energy, 0, 1, false) &&
            in.Num("harmony", r.harmony, 0, 1, false) &&
            in.Int("introBars", r.introBars, 1, 8, false) &&
            in.Int("turns", r.turns, 2, 64) && in.Int("turnBars", r.turnBars, 2, 8) &&
            in.Int("outroBars", r.outroBars, 1, 8, false);
  if (!ok || !in.Str("weekId", r.weekId, false)) return false;
  if (!r.weekId.empty() && !SafeId(r.weekId)) return in.Fail("weekId must match [A-Za-z0-9_.-]+ without \"..\"");
  r.seed = static_cast<uint64_t>(seed);
  if (HoldsAbbreviation(r.title) || HoldsAbbreviation(r.singer))
    return in.Fail("title and singer must not contain a letter followed by 1");
  auto pc = PitchClass(key);
  if (!pc) return in.Fail("unknown key \"" + key + "\"");
  r.keyPitchClass = *pc;
  auto sc = Scales().find(scale);
  if (sc == Scales().end()) return in.Fail("unknown scale \"" + scale + "\"");
  r.scale = sc->second;
  if (!IsKnownStyle(r.style)) return in.Fail("unknown style \"" + r.style + "\"");
  if (r.turns % 2 != 0) return in.Fail("\"turns\" must be even: every call gets its answer");

  if (!j.contains("progression") || !j["progression"].is_array() || j["progression"].empty() ||
      j["progression"].size() > 16)
    return in.Fail("\"progression\" must be a list of 1 to 16 scale degrees");
  for (const auto& d : j["progression"]) {
    if (!d.is_number_integer() || d.get<int>() < 1 || d.get<int>() > 7)
      return in.Fail("progression degrees are 1..7");
    r.progression.push_back(d.get<int>() - 1);
  }

  if (j.contains("speeds")) {
    const auto& s = j["speeds"];
    if (!s.is_array() || s.size() != 3) return in.Fail("\"speeds\" must hold three numbers");
    for (size_t i = 0; i < 3; ++i) {
      if (!s[i].is_number() || s[i].get<double>() < 0.5 || s[i].get<double>() > 2.0)
        return in.Fail("speeds lie in 0.5..2");
      r.speeds[i] = s[i].get<double>();
    }
  }

  if (j.contains("patterns")) {
    const auto& p = j["patterns"];
    if (!p.is_array() || p.size() != static_cast<size_t>(r.turns))
      return in.Fail("\"patterns\" must hold one text per turn");
    const size_t steps = static_cast<size_t>(r.turnBars) * 8;
    for (const auto& t : p) {
      if (!t.is_string()) return in.Fail("patterns are texts");
      std::string text = t.get<std::string>();
      if (text.size() != steps)
        return in.Fail("each pattern has " + std::to_string(steps) + " eighth-note steps");
      bool hasNote = false;
      for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '3') hasNote = true;
        else if (c == '-' && (i == 0 || text[i - 1] == '.')) return in.Fail("'-' must follow a note");
        else if (c != '-' && c != '.') return in.Fail("pattern characters are 0-3, '-' and '.'");
      }
      if (!hasNote) return in.Fail("every pattern needs a note");
      r.patterns.push_back(std::move(text));
    }
  }
  return true;
}

}  // namespace

std::optional<RecipeBook> ParseRecipes(const nlohmann::json& doc, std::string& error) {
  if (!doc.is_object() || !doc.contains("songs") || !doc["songs"].is_array()) {
    error = "the recipe document needs a \"songs\" list";
    return std::nullopt;
  }
  if (doc["songs"].size() > 256) {
    error = "too many songs";
    return std::nullopt;
  }
  RecipeBook book;
  for (size_t i = 0; i < doc["songs"].size(); ++i) {
    Recipe r;
    if (!ReadSong(doc["songs"][i], i, r, error)) return std::nullopt;
    for (const auto& other : book.songs) {
      if (other.id == r.id) {
        error = "song id \"" + r.id + "\" appears twice";
        return std::nullopt;
      }
    }
    book.songs.push_back(std::move(r));
  }
  return book;
}

}  // namespace contentgen
