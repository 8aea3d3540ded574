// The game program: reads the flags, sets up the data and content folders and the stored
// settings, registers the scenes and runs frames.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "engine/audio/audio_decode.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/platform/debug_console.h"
#include "engine/platform/debug_flag.h"
#include "engine/platform/links.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/store/data_folder.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "engine/desktop/desktop.h"
#include "engine/time/jobs.h"
#include "online/analytics_file.h"
#include "online/backend/backend_settings.h"
#include "online/remote_config.h"
#include "online/remote_values.h"
#include "play/session/game_controller.h"
#include "play/session/play_scene.h"
#include "autoplay.h"
#include "autoplay_cli.h"
#include "desktop_play.h"
#include "custom_song.h"
#include "game_window.h"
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
    std::optional<CustomSongOptions> custom;  // --custom FILE in the window
    std::string scene;  // a scene to open by name in place of the title screen
    std::filesystem::path backendConfig;  // empty: the data folder's backend.json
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
        ->default_str(DefaultDataDir().string())
        ->check([](const std::string& v) {
            return v.empty() ? std::string("the data folder cannot be empty") : std::string();
        });
    app.add_option("--content-dir", contentDir, "Folder of the game content")
        ->default_str(o.contentDir.string())
        ->check([](const std::string& v) {
            std::error_code ec;
            if (v.empty()) return std::string("the content folder cannot be empty");
            if (std::filesystem::exists(v, ec) && !std::filesystem::is_directory(v, ec))
                return "the content folder " + v + " is a file, not a folder";
            return std::string();
        });
    app.add_option("--backend-config", o.backendConfig,
                   "Backend settings file (default: backend.json in the data folder; without one "
                   "the game talks to no backend)")
        ->check(CLI::ExistingFile);
    app.add_flag("--debug", o.debug, "Switch on the debug console and debug keys (below)");
    app.footer(
        "Without --song or --scene the game opens its title screen behind the loading screen;\n"
        "--song plays that one song at --difficulty; --scene opens a scene by name. Headless\n"
        "runs last --frames frames (default 180); the window stays until it is closed.\n"
        "\n"
        "With --debug the game reads console commands on standard input, one a line:\n"
        "  cl N     change level: play song N of the current list (from 0)\n"
        "  nl       next level: play the next song of the list\n"
        "  cw N     change week: play the first song of week N\n"
        "  cli ID   change level id: play the song with this id\n"
        "  uw N     unlock week: store week N as the highest unlocked one\n"
        "  kc N     no death: N >= 0 misses cost no health, N < 0 they do again\n"
        "  sc       swap the two singers\n"
        "and the play scene takes the debug keys (none is a lane key; Escape and P pause and\n"
        "resume in every build):\n"
        "  N        next song          B   previous song\n"
        "  R        play the song again\n"
        "  S        swap the two singers\n"
        "  E        end the song now");
    app.add_option("--scene", o.scene,
                   "Open this scene by name instead of the title screen: Home, Main, Game, Gallery "
                   "(every widget), ... (letter case aside)");
}

// Takes the data folder and opens the stored settings; the exit status when the game cannot
// go on, else nothing.
std::optional<int> PrepareStorage(const GameOptions& o) {
    const eng::DataFolderClaim claim = eng::ClaimDataFolder(o.dataDir);
    switch (claim.access) {
        case eng::DataFolderAccess::InUse:
        case eng::DataFolderAccess::Unusable:
            std::fprintf(stderr, "%s\n", claim.message.c_str());
            return 2;
        case eng::DataFolderAccess::ReadOnly:
        case eng::DataFolderAccess::Writable:
            break;
    }
    eng::SetDataFolder(o.dataDir);
    eng::SetContentRoot(o.contentDir);
    const std::filesystem::path file = o.dataDir / "settings.db";
    std::string error;
    std::unique_ptr<eng::SettingsStore> store;
    if (claim.access == eng::DataFolderAccess::ReadOnly) {
        eng::LogWarning(claim.message);
        store = eng::SqliteSettings::ReadCopy(file, &error);
    } else if (!(store = eng::SqliteSettings::Open(file, &error))) {  // damage is reported inside
        eng::LogError("Cannot open the stored settings: " + error);
        // Play goes on with what the file holds (on a full disk, say), for this run only.
        store = eng::SqliteSettings::ReadCopy(file, &error);
    }
    // Play goes on without them; settings then last for this run only.
    if (!store) eng::LogError("Cannot read the stored settings: " + error);
    eng::SetSettings(std::move(store));
    if (claim.access == eng::DataFolderAccess::Writable)
        eng::SetAnalyticsSink(std::make_unique<AnalyticsFileSink>(o.dataDir));
    LoadBackendSettings(o.backendConfig);
    return std::nullopt;
}

// A fresh folder for an autoplay run without --data-dir: the bot's scores stay out of the
// player's data. The player's remote values come along, so play is tuned as in a plain run.
std::optional<std::filesystem::path> MakeAutoplayDataDir() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "fourlane-autoplay-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return std::nullopt;
    const std::filesystem::path dir = pattern;
    const std::filesystem::path config = DefaultDataDir() / FileRemoteValues::kFileName;
    if (std::filesystem::is_regular_file(config, ec))
        std::filesystem::copy_file(config, dir / FileRemoteValues::kFileName, ec);
    std::fprintf(stderr,
                 "Autoplay keeps its scores in a fresh folder, %s, removed afterwards (--data-dir "
                 "DIR keeps them there)\n",
                 dir.c_str());
    return dir;
}

// Registers the scenes and installs the game's services; call once the Engine exists.
void ComposeGame() {
    RegisterGameScenes();
}

// The registered scene asked for with --scene; empty, with the known names on stderr, when
// there is none of that name.
std::string ChosenScene(const GameOptions& o) {
    const std::string scene = FindSceneName(o.scene);
    if (!scene.empty()) return scene;
    std::string known;
    for (const std::string& name : SceneNames()) known += (known.empty() ? "" : ", ") + name;
    std::fprintf(stderr, "Unknown scene \"%s\" (the scenes are: %s)\n", o.scene.c_str(), known.c_str());
    return "";
}

// The scene asked for with --scene (over the persistent services, as "Main" makes them), else
// the song of --song behind the boot scene, else the boot scene into the menus. False, with the
// reason on stderr, when the song cannot be played.
bool StartFirstScene(const GameOptions& o, const SongCommandFlags& song) {
    if (!o.scene.empty()) {
        const std::string scene = FindSceneName(o.scene);
        EnsureGameServices();
        return eng::SceneManager::LoadScene(scene);
    }
    StartRemoteConfig();
    if (song.song.empty()) {
        // The menus need the catalogue as much as a song does: without it, say why and stop.
        if (SongCatalogueLoad catalogue = LoadSongCatalogue(kMainCatalogue); !catalogue.data) {
            std::fprintf(stderr, "%s\n", catalogue.error.c_str());
            return false;
        }
        return BootIntoMenus();
    }
    std::string error;
    const DifficultMode difficulty = ParseDifficulty(song.difficulty).value_or(DifficultMode::normal);
    if (BootIntoPlay(song.song, difficulty, &error)) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

// The desktop window, until it is closed.
int RunDesktop(const GameOptions& o, const SongCommandFlags& song) {
    eng::Engine engine(eng::EngineConfig{.headless = false});
    ComposeGame();
    if (!o.scene.empty() && ChosenScene(o).empty()) return 2;
    auto desktop = OpenGameWindow();
    if (!desktop) return 1;
    eng::SetUrlOpener(eng::OpenUrlWithSystem);
    if (o.custom) {
        StartCustomSongWindow(*o.custom);
    } else if (!StartFirstScene(o, song)) {
        return 2;
    }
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
    ComposeGame();
    eng::Ref<GameController> play;
    const eng::Subscription built =
        PlayBuilt().Subscribe([&play](GameController& gc) { play = gc.Self<GameController>(); });
    if (!o.scene.empty() && ChosenScene(o).empty()) return 2;
    if (!StartFirstScene(o, song)) return 2;
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
        if (o.debug) eng::DebugConsole::PollInput();
        // The manual clock would outrun decoding: a frame waits for the song's audio, so the
        // same flags always give the same run.
        eng::JoinJobs();
        engine.Frame(kFrameTime);
        if (const std::optional<std::string> failure = SongPlayFailure(play.Get())) {
            std::fprintf(stderr, "%s\n", failure->c_str());
            engine.Quit();
            return 2;
        }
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
    std::string customFile;
    app.add_option("--custom", customFile,
                   "Play your own audio file, with notes placed from its onsets (--difficulty, "
                   "and --autoplay with --headless, apply)")
        ->check([](const std::string& v) {
            return v.empty() ? std::string("the audio file cannot be empty") : std::string();
        });
    CLI11_PARSE(app, argc, argv);

    options.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    if (!contentDir.empty()) options.contentDir = contentDir;
    eng::SetDebugEnabled(options.debug);

    std::optional<std::filesystem::path> scratch;
    if (songCommand.autoplay && dataDir.empty()) {
        scratch = MakeAutoplayDataDir();
        if (!scratch) {
            std::fprintf(stderr, "Cannot make a temporary data folder for autoplay\n");
            return 2;
        }
        options.dataDir = *scratch;
    }
    if (const std::optional<int> failed = PrepareStorage(options)) return *failed;
    SetAutoplayEngineSetUp([] { StartRemoteConfig(); });
    auto run = [&]() -> int {
        if (!customFile.empty()) {
            const CustomSongOptions custom{customFile,
                                           ParseDifficulty(songCommand.difficulty).value_or(DifficultMode::normal),
                                           songCommand.autoplay, options.frames};
            if (options.headless) return RunCustomSongHeadless(custom);
            options.custom = custom;
        }
        if (songCommand.Requested()) return RunSongCommand(songCommand);
        return RunGame(options, songCommand);
    };
    const int status = run();
    if (scratch) {
        eng::SetSettings(nullptr);
        eng::SetAnalyticsSink(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(*scratch, ec);
    }
    return status;
}
