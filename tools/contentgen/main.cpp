// contentgen: builds the game's built-in catalogue, charts and song audio from the recipes.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "arranger.h"
#include "art.h"
#include "audio_file.h"
#include "chart_writer.h"
#include "composer.h"
#include "core/builtin_songs.h"
#include "core/song_files.h"
#include "cutscenes.h"
#include "packs.h"
#include "recipe.h"
#include "sounds.h"

namespace fs = std::filesystem;
using namespace contentgen;

namespace {

std::string WriteText(const fs::path& path, const std::string& text) {
  const fs::path temp = path.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return "cannot write " + temp.string();
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  return ec ? "cannot rename " + temp.string() + ": " + ec.message() : "";
}

// The catalogue must hold the tutorial and then exactly the songs the game knows as built in.
std::string CheckIds(const RecipeBook& book) {
  std::vector<std::string> expected{std::string(core::kTutorialSongId)};
  for (auto id : core::kBuiltinSongIds) expected.emplace_back(id);
  std::vector<std::string> got;
  for (const auto& r : book.songs) got.push_back(r.id);
  if (got == expected) return "";
  std::string msg = "recipe ids must be, in order: ";
  for (const auto& id : expected) msg += id + " ";
  return msg;
}

std::string BuildSong(const Recipe& r, const fs::path& out, AudioCodec codec) {
  const Score score = Compose(r);
  for (Difficulty d : {kEasy, kNormal, kHard}) {
    const auto chart = BuildChart(r, PickChart(r, score, d), d);
    const fs::path file = out / "Level" / (ChartFileName(r.id, d) + ".json");
    if (auto err = WriteText(file, chart.dump(1) + "\n"); !err.empty()) return err;
  }
  SongAudio audio = Render(r, score);
  Master(audio.instrumental, audio.voice);
  const fs::path music = out / "MusicData";
  if (r.vocal) {
    // Encoding is most of the work; the two tracks go side by side.
    std::string voiceError;
    std::thread voice([&] {
      voiceError = WriteAudio((music / (r.id + std::string(core::kVoiceSuffix) + ".mp3")).string(), audio.voice, codec);
    });
    std::string instError = WriteAudio((music / (r.id + std::string(core::kInstrumentalSuffix) + ".mp3")).string(), audio.instrumental, codec);
    voice.join();
    return instError.empty() ? voiceError : instError;
  }
  return WriteAudio((music / (r.id + ".mp3")).string(), audio.instrumental, codec);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Generates the built-in catalogue, charts and song audio"};
  std::string recipesPath, outDir, only, artDir, stagesPath;
  unsigned jobs = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
  app.add_option("--recipes", recipesPath, "recipe file (JSON)");
  app.add_option("--art", artDir, "render the SVG art listed in this folder's art.json (instead of the songs)");
  app.add_option("--stages", stagesPath,
                 "art manifest whose stage list gives each week's opponent, for the singer icons of the catalogue");
  app.add_option("--out", outDir, "output folder")->required();
  app.add_option("--jobs", jobs, "songs generated at once")->check(CLI::Range(1u, 64u));
  app.add_option("--only", only, "generate only this song id (the catalogue and the sounds are still written)");
  CLI11_PARSE(app, argc, argv);

  const auto started = std::chrono::steady_clock::now();
  if (!artDir.empty()) {
    if (auto err = BuildArt(artDir, outDir, recipesPath); !err.empty()) {
      std::fprintf(stderr, "contentgen: art: %s\n", err.c_str());
      return 1;
    }
    if (auto err = recipesPath.empty() ? std::string() : BuildCutScenes(artDir, outDir); !err.empty()) {
      std::fprintf(stderr, "contentgen: %s\n", err.c_str());
      return 1;
    }
    if (!recipesPath.empty()) {
      nlohmann::json recipes;
      std::string err = ReadJsonFile(recipesPath, &recipes);
      if (err.empty()) err = BuildPacks(outDir, recipes.value("songs", nlohmann::json::array()));
      if (!err.empty()) {
        std::fprintf(stderr, "contentgen: packs: %s\n", err.c_str());
        return 1;
      }
    }
    return 0;
  }
  if (recipesPath.empty()) {
    std::fprintf(stderr, "contentgen: --recipes or --art is required\n");
    return 1;
  }
  nlohmann::json doc;
  {
    std::ifstream in(recipesPath, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "contentgen: cannot read %s\n", recipesPath.c_str());
      return 1;
    }
    doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
      std::fprintf(stderr, "contentgen: %s is not valid JSON\n", recipesPath.c_str());
      return 1;
    }
  }
  std::string error;
  auto book = ParseRecipes(doc, error);
  if (!book) {
    std::fprintf(stderr, "contentgen: %s: %s\n", recipesPath.c_str(), error.c_str());
    return 1;
  }
  if (auto err = CheckIds(*book); !err.empty()) {
    std::fprintf(stderr, "contentgen: %s\n", err.c_str());
    return 1;
  }
  for (const auto& r : book->songs) {
    const double seconds = SongSeconds(r);
    const bool tutorial = r.id == core::kTutorialSongId;
    if (tutorial ? (seconds < 25 || seconds > 45) : (seconds < 60 || seconds > 100))
      std::fprintf(stderr, "contentgen: warning: %s lasts %.1f s\n", r.id.c_str(), seconds);
  }

  const fs::path out(outDir);
  std::error_code ec;
  for (const char* sub : {"Catalogue", "Level", "MusicData"}) fs::create_directories(out / sub, ec);
  std::map<int, std::string> opponents;
  if (!stagesPath.empty()) {
    std::ifstream in(stagesPath, std::ios::binary);
    const nlohmann::json art = nlohmann::json::parse(in, nullptr, false);
    if (art.is_discarded()) {
      std::fprintf(stderr, "contentgen: %s is not valid JSON\n", stagesPath.c_str());
      return 1;
    }
    // Stage "weekN" is the stage of week N's songs.
    for (const auto& st : art.value("stages", nlohmann::json::object()).value("list", nlohmann::json::array())) {
      const std::string id = st.value("id", "");
      if (id.rfind("week", 0) == 0 && id.size() > 4 && std::isdigit(static_cast<unsigned char>(id[4])))
        opponents[std::atoi(id.c_str() + 4)] = st.value("opponent", "default-op");
    }
  }
  if (auto err = WriteText(out / "Catalogue" / "main.json",
                           BuildCatalogue(*book, stagesPath.empty() ? nullptr : &opponents).dump(2) + "\n");
      !err.empty()) {
    std::fprintf(stderr, "contentgen: %s\n", err.c_str());
    return 1;
  }

  const AudioCodec codec = ChooseCodec();
  if (codec != AudioCodec::Mp3)
    std::fprintf(stderr, "contentgen: warning: this libsndfile cannot write MP3; writing Ogg Vorbis\n");

  // Longest work first, so the last song to finish is a short one.
  std::vector<size_t> order(book->songs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto cost = [&](size_t i) { return SongSeconds(book->songs[i]) * (book->songs[i].vocal ? 2 : 1); };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cost(a) > cost(b); });

  std::atomic<size_t> next{0};
  std::mutex errorsMutex;
  std::vector<std::string> errors;
  auto worker = [&] {
    for (size_t i = next++; i < order.size(); i = next++) {
      const Recipe& r = book->songs[order[i]];
      if (!only.empty() && r.id != only) continue;
      std::string err = BuildSong(r, out, codec);
      if (!err.empty()) {
        std::lock_guard lock(errorsMutex);
        errors.push_back(r.id + ": " + err);
      }
    }
  };
  // The effects and the menu music are small; they render beside the songs.
  std::string soundsError;
  std::thread sounds([&] { soundsError = WriteSounds((out / "Sounds").string()); });
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  sounds.join();
  if (!soundsError.empty()) errors.push_back("sounds: " + soundsError);

  for (const auto& e : errors) std::fprintf(stderr, "contentgen: %s\n", e.c_str());
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("contentgen: %zu songs into %s in %.1f s\n", book->songs.size(), outDir.c_str(), took);
  return errors.empty() ? 0 : 1;
}
