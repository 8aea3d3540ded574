#include "play/desktop_play.h"

#include <memory>

#include "catalogue/level_controller.h"
#include "core/builtin_songs.h"
#include "engine/object/scene.h"
#include "engine/store/files.h"
#include "play/play_scene.h"
#include "play/play_view.h"

namespace {
constexpr const char* kCatalogue = "Catalogue/main";
}

std::string DefaultSongId() {
    const auto data = LoadSongData(kCatalogue);
    if (!data) return "";
    // Week 0 of the catalogue is the tutorial; the story starts with week 1.
    for (const auto& song : data->listSong)
        if (song && song->catalogueWeek >= 1 && song->id != core::kTutorialSongId) return song->id;
    return "";
}

bool StartDesktopPlay(std::string_view songId, DifficultMode difficulty, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!eng::IsSafeName(songId)) return fail("Unknown song \"" + std::string(songId) + "\"");
    auto data = LoadSongData(kCatalogue);
    if (!data) return fail("The song catalogue cannot be read");
    bool known = false;
    for (const auto& song : data->listSong) known = known || (song && song->id == songId);
    if (!known)
        return fail("Unknown song \"" + std::string(songId) + "\" (game --list-songs lists the songs)");

    RegisterPlaySceneWithView();
    LevelController* levels = eng::CreateObject("LevelController")
                                  ->AddComponent<LevelController>(std::make_shared<SongData>(std::move(*data)));
    if (!levels->StartGame(GameMode::FreePlay, songId, false)) return fail("The song cannot be started");
    levels->gameDifficultMode = difficulty;
    if (!eng::SceneManager::LoadScene(kPlaySceneName)) return fail("No play scene");
    return true;
}
