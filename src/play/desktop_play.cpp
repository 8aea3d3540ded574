/*
 * Starts a single song without a menu. StartDesktopPlay loads the catalogue, checks the song id
 * against it, registers the play scene and hands over to StartSongPlay, which sets up the level
 * controller before the scene loads. Each step that fails ends the start with its own message.
 */
#include "play/desktop_play.h"

#include <memory>

#include "catalogue/level_controller.h"
#include "core/builtin_songs.h"
#include "engine/object/scene.h"
#include "engine/store/files.h"
#include "play/play_scene.h"
#include "play/play_view.h"

std::shared_ptr<Song> FindCatalogueSong(const SongData& catalogue, std::string_view songId) {
    std::shared_ptr<Song> found;
    for (const auto& song : catalogue.listSong)
        if (song && song->id == songId) found = song;
    return found;
}

SongPlayStart StartSongPlay(std::shared_ptr<SongData> catalogue, std::string_view songId,
                            DifficultMode difficulty) {
    LevelController* levels =
        eng::CreateObject("LevelController")->AddComponent<LevelController>(std::move(catalogue));
    if (!levels->StartGame(GameMode::FreePlay, songId, false)) return SongPlayStart::SongRefused;
    // Set once the song is accepted and before the play scene loads.
    levels->gameDifficultMode = difficulty;
    if (!eng::SceneManager::LoadScene(kPlaySceneName)) return SongPlayStart::NoPlayScene;
    return SongPlayStart::Started;
}

std::string DefaultSongId() {
    const auto data = LoadSongData(kMainCatalogue);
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
    SongCatalogueLoad catalogue = LoadSongCatalogue(kMainCatalogue);
    if (!catalogue.data) return fail(catalogue.error);
    auto& data = catalogue.data;
    if (!eng::IsSafeName(songId)) return fail("Unknown song \"" + std::string(songId) + "\"");
    if (!FindCatalogueSong(*data, songId))
        return fail("Unknown song \"" + std::string(songId) + "\" (game --list-songs lists the songs)");

    // StartSongPlay loads the scene by name, so it must be registered first.
    RegisterPlaySceneWithView();
    // The catalogue is moved out here, so every look-up in data has to come before this.
    const SongPlayStart started =
        StartSongPlay(std::make_shared<SongData>(std::move(*data)), songId, difficulty);
    if (started == SongPlayStart::SongRefused) return fail("The song cannot be started");
    if (started == SongPlayStart::NoPlayScene) return fail("No play scene");
    return true;
}

