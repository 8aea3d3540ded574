#include "packs.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "art.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace contentgen {
namespace {

// Every "picture" path under a template.
void Pictures(const json& j, std::set<std::string>* out) {
  if (j.is_object()) {
    for (auto& [k, v] : j.items()) {
      if (k == "picture" && v.is_string()) out->insert(v.get<std::string>());
      Pictures(v, out);
    }
  } else if (j.is_array()) {
    for (const json& v : j) Pictures(v, out);
  }
}

// The stage template a song's map wraps ("stages/week7"), empty when it has none.
std::string StageOf(const fs::path& map) {
  json j;
  if (!ReadJsonFile(map, &j).empty() || !j.is_object()) return "";
  return j.value("template", "");
}

std::string Move(const fs::path& outDir, const fs::path& packDir, const std::string& rel) {
  const fs::path from = outDir / rel, to = packDir / rel;
  std::error_code ec;
  if (!fs::exists(from, ec)) return fs::exists(to, ec) ? "" : "missing " + from.string();
  fs::create_directories(to.parent_path(), ec);
  fs::rename(from, to, ec);
  return ec ? "cannot move " + from.string() + ": " + ec.message() : "";
}

std::string Fnv1a(const fs::path& file, std::uint64_t* size) {
  std::ifstream in(file, std::ios::binary);
  std::uint64_t h = 0xcbf29ce484222325ull;
  char buf[65536];
  *size = 0;
  while (in) {
    in.read(buf, sizeof buf);
    const std::streamsize n = in.gcount();
    for (std::streamsize i = 0; i < n; ++i) {
      h ^= static_cast<unsigned char>(buf[i]);
      h *= 0x100000001b3ull;
    }
    *size += static_cast<std::uint64_t>(n);
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

std::string WriteManifest(const fs::path& packDir) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(packDir, ec)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), packDir).generic_string();
    if (rel != "pack.json") files.push_back(rel);
  }
  std::sort(files.begin(), files.end());
  json list = json::array();
  for (const std::string& rel : files) {
    std::uint64_t size = 0;
    const std::string hash = Fnv1a(packDir / rel, &size);
    list.push_back({{"path", rel}, {"size", size}, {"fnv1a", hash}});
  }
  return WriteJsonFile(packDir / "pack.json", {{"files", list}});
}

}  // namespace

std::string BuildPacks(const fs::path& outDir, const json& songs) {
  std::map<std::string, std::vector<std::string>> packs;  // week id -> song ids
  std::set<std::string> packSongs;
  for (const json& s : songs) {
    const std::string week = s.value("weekId", "");
    if (week.empty()) continue;
    packs[week].push_back(s.value("id", ""));
    packSongs.insert(s.value("id", ""));
  }
  if (packs.empty()) return "";
  // What stays built in: the stages of the other maps and the pictures of those stages.
  std::set<std::string> keptStages, keptPictures;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(outDir / "maps", ec)) {
    if (e.path().extension() != ".json" || packSongs.count(e.path().stem().string())) continue;
    if (std::string st = StageOf(e.path()); !st.empty()) keptStages.insert(st);
  }
  for (const std::string& st : keptStages) {
    json t;
    if (ReadJsonFile(outDir / (st + ".json"), &t).empty()) Pictures(t, &keptPictures);
  }
  for (const auto& [week, ids] : packs) {
    const fs::path packDir = outDir / "packs" / week;
    std::set<std::string> stages;
    for (const std::string& id : ids) {
      const fs::path map = fs::exists(outDir / "maps" / (id + ".json"), ec)
                               ? outDir / "maps" / (id + ".json")
                               : packDir / "maps" / (id + ".json");
      if (std::string st = StageOf(map); !st.empty() && !keptStages.count(st)) stages.insert(st);
      if (auto err = Move(outDir, packDir, "maps/" + id + ".json"); !err.empty()) return err;
      if (fs::exists(outDir / "maps" / (id + "Dialogue.txt"), ec))
        if (auto err = Move(outDir, packDir, "maps/" + id + "Dialogue.txt"); !err.empty()) return err;
    }
    for (const std::string& st : stages) {
      json t;
      const fs::path builtIn = outDir / (st + ".json");
      if (!ReadJsonFile(fs::exists(builtIn, ec) ? builtIn : packDir / (st + ".json"), &t).empty())
        return "cannot read the stage " + st;
      std::set<std::string> pictures;
      Pictures(t, &pictures);
      for (const std::string& pic : pictures)
        if (!keptPictures.count(pic))
          if (auto err = Move(outDir, packDir, pic + ".png"); !err.empty()) return err;
      if (auto err = Move(outDir, packDir, st + ".json"); !err.empty()) return err;
    }
    if (auto err = WriteManifest(packDir); !err.empty()) return err;
  }
  return "";
}

}  // namespace contentgen
