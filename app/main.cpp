// The game program: reads the flags, sets up the data and content folders and the stored
// settings, registers the scenes and runs frames.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/platform/debug_console.h"
#include "engine/platform/debug_flag.h"
#include "engine/platform/log.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "engine/platform/desktop.h"
#include "online/analytics_file.h"
#include "play/autoplay.h"
#include "play/autoplay_cli.h"
#include "play/desktop_play.h"
#include "scenes.h"

namespace {

constexpr const char* kGameFolder = "fourlane-rhythm";
constexpr float kFrameTime = 1.0f / 60;
// A plain headless run lasts this long.
constexpr int kDefaultHeadlessFrames = 180;

struct GameOptions {
    bool headless = false;
    std::optional<int> frames;
    std::filesystem::path dataDir;
    std::filesystem::path contentDir = GAME_BUILT_CONTENT_DIR;
    bool debug = false;
};

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / kGameFolder;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / kGameFolder;
    return std::filesystem::current_path() / kGameFolder;
}

// Every flag of the program is declared here.
void DeclareFlags(CLI::App& app, GameOptions& o, std::string& dataDir, std::string& contentDir) {
    app.add_flag("--headless", o.headless, "Run without a window (a manual clock, no drawing)");
    app.add_option("--frames", o.frames, "Stop after N frames and exit")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_option("--data-dir", dataDir, "Folder for stored settings and saves")
        ->default_str(DefaultDataDir().string());
    app.add_option("--content-dir", contentDir, "Folder of the game content")
        ->default_str(o.contentDir.string());
    app.add_flag("--debug", o.debug, "Switch on the debug console and debug keys");
}

bool PrepareStorage(const GameOptions& o) {
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    if (ec || !std::filesystem::is_directory(o.dataDir)) {
        eng::LogError("Cannot create the data folder " + o.dataDir.string() + ": " + ec.message());
        return false;
    }
    eng::SetDataFolder(o.dataDir);
    eng::SetContentRoot(o.contentDir);
    std::string error;
    if (auto store = eng::SqliteSettings::Open(o.dataDir / "settings.db", &error)) {
        eng::SetSettings(std::move(store));
    } else {
        // Play goes on; settings then last for this run only.
        eng::LogError("Cannot open the stored settings: " + error);
        eng::SetSettings(nullptr);
    }
    eng::SetAnalyticsSink(std::make_unique<AnalyticsFileSink>(o.dataDir));
    return true;
}

// Sets up the play of the chosen song and starts the boot scene, whose loading screen leads
// to it. False (with the reason on stderr) for a song that cannot be played.
bool BootIntoPlay(const SongCommandFlags& song) {
    RegisterGameScenes();
    std::string error;
    const std::string songId = song.song.empty() ? DefaultSongId() : song.song;
    const DifficultMode difficulty = ParseDifficulty(song.difficulty).value_or(DifficultMode::normal);
    if (!StartDesktopPlay(songId, difficulty, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return eng::SceneManager::LoadScene(kBootScene);  // the latest request wins
}

// The desktop window. Until the menus exist it plays one song (--song, else the first story
// song, at --difficulty) and shows the result until the window is closed.
int RunDesktop(const GameOptions& o, const SongCommandFlags& song) {
    eng::Engine engine(eng::EngineConfig{.headless = false});
    std::string error;
    auto desktop = eng::Desktop::Open({.title = "Four Lanes"}, &error);
    if (!desktop) {
        eng::LogError("Cannot open the game window: " + error);
        return 1;
    }
    if (!BootIntoPlay(song)) return 2;
    for (long long i = 0; !engine.quitRequested() && (!o.frames || i < *o.frames); ++i) {
        if (o.debug) eng::DebugConsole::PollInput();
        engine.Frame(desktop->NextFrameTime());
    }
    engine.Quit();
    return 0;
}

int RunGame(const GameOptions& o, const SongCommandFlags& song) {
    if (!o.headless) return RunDesktop(o, song);
    int frames = o.frames.value_or(kDefaultHeadlessFrames);

    eng::Engine engine(eng::EngineConfig{.headless = true});
    if (!BootIntoPlay(song)) return 2;
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
        if (o.debug) eng::DebugConsole::PollInput();
        engine.Frame(kFrameTime);
    }
    engine.Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"A four-lane rhythm game"};
    GameOptions options;
    std::string dataDir, contentDir;
    DeclareFlags(app, options, dataDir, contentDir);
    SongCommandFlags songCommand;
    DeclareSongCommandFlags(app, songCommand);
    CLI11_PARSE(app, argc, argv);

    options.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    if (!contentDir.empty()) options.contentDir = contentDir;
    eng::SetDebugEnabled(options.debug);

    if (!PrepareStorage(options)) return 1;
    if (songCommand.Requested()) return RunSongCommand(songCommand);
    return RunGame(options, songCommand);
}
