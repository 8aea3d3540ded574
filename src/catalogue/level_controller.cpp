/*
 * Binds the level rules to one scene object and to the developer console. Awake first decides
 * whether this instance stays; only the one that stays builds the song list, offers it to
 * WorkingSongs, subscribes to the remote config and may register the console commands. Each
 * command except the week unlock selects through LevelRules and reloads the game scene if the
 * selection succeeded. OnDestroy takes back the subscription and the commands.
 */
#include "catalogue/level_controller.h"

#include "catalogue/working_songs.h"
#include "core/game_static.h"
#include "core/player_data.h"
#include "core/remote_config_events.h"
#include "core/singleton.h"
#include "engine/platform/asset_packs.h"
#include "engine/platform/debug_console.h"
#include "engine/base/log.h"

namespace {
// OnDestroy unregisters by this list, so it must hold every name that RegisterCommands registers.
constexpr const char* kCommandNames[] = {"cl", "nl", "cw", "cli", "uw"};
}

LevelController::LevelController(std::shared_ptr<SongData> mainSongs,
                                 std::shared_ptr<SongData> eventSongs) {
    songData = std::move(mainSongs);
    eventSongData = std::move(eventSongs);
}

void LevelController::Awake() {
    // A later copy hands its event catalogue to the instance that stays.
    if (LevelController* existing = ins.Get(); existing && existing != this && eventSongData)
        existing->eventSongData = eventSongData;
    if (!KeepFirstInstance(ins, this)) return;
    UpdateListSong();
    // A source set before Awake is kept.
    if (!loadedPackWeekId) loadedPackWeekId = [] { return eng::HeldWeekPack(); };
    // The list is looked up through ins on each call, so the source gives null once the instance
    // is gone.
    WorkingSongs::SetSource([] { return ins ? &ins->listSong : nullptr; });
    eng::Ref<LevelController> self = ins;
    remoteConfigLoaded_ = RemoteConfigEvents::Loaded().Subscribe([self] {
        if (self) self->UpdateListSong();
    });
    if (eng::DebugConsole::Enabled()) RegisterCommands();
}

void LevelController::OnDestroy() {
    remoteConfigLoaded_.Unsubscribe();
    // An instance that left Awake early has the flag false, so its end does not remove the
    // commands of the one that stays.
    if (registeredCommands_)
        for (const char* name : kCommandNames) eng::DebugConsole::Unregister(name);
    registeredCommands_ = false;
}

void LevelController::RegisterCommands() {
    eng::Ref<LevelController> self = Self<LevelController>();
    using eng::DebugConsole;
    DebugConsole::RegisterInt("cl", "Change level", [self](int i) {
        if (self) self->ChangeLevel(i);
    });
    // Takes no value: a text command runs with or without one.
    DebugConsole::RegisterText("nl", "Next level", [self](const std::string&) {
        if (self) self->NextLevel();
    });
    DebugConsole::RegisterInt("cw", "Change week", [self](int w) {
        if (self) self->ChangeWeek(w);
    });
    DebugConsole::RegisterText("cli", "Change level id", [self](const std::string& id) {
        if (self) self->ChangeLevelId(id);
    });
    DebugConsole::RegisterInt("uw", "Unlock week", [self](int w) {
        if (self) self->UnlockWeek(w);
    });
    registeredCommands_ = true;
}

void LevelController::ReloadGameScene() {
    GameStatic* holder = GameStatic::ins.Get();
    IGameSceneController* game = holder ? holder->GameController() : nullptr;
    if (!game) {
        eng::LogWarning("No game scene to reload");
        return;
    }
    game->ReloadScene();
}

void LevelController::ChangeLevel(int index) {
    if (SelectIndex(index)) ReloadGameScene();
}

// After the last song SelectIndex refuses the index, so the selection does not wrap and the scene
// is not reloaded. Unlike NextSong, this stores no week unlock.
void LevelController::NextLevel() {
    if (SelectIndex(currentSongId + 1)) ReloadGameScene();
}

void LevelController::ChangeWeek(int week) {
    if (SelectWeek(week)) ReloadGameScene();
}

void LevelController::ChangeLevelId(const std::string& id) {
    if (SelectSongById(id)) ReloadGameScene();
}
