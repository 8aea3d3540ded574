/*
 * Looks up songs in a catalogue and starts a free play in two steps, the level controller first
 * and the play scene second, because the stage loader reads that controller.
 */
#include "play/session/song_start.h"

#include "catalogue/level_controller.h"
#include "core/builtin_songs.h"
#include "engine/object/scene.h"
#include "play/session/play_scene.h"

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
    // A refused song returns here, before the difficulty is set or a scene load is asked for.
    if (!levels->StartGame(GameMode::FreePlay, songId, false)) return SongPlayStart::SongRefused;
    levels->gameDifficultMode = difficulty;
    if (!eng::SceneManager::LoadScene(kPlaySceneName)) return SongPlayStart::NoPlayScene;
    return SongPlayStart::Started;
}

// List order decides, not the lowest week: with songs of weeks 0, 2 and 1 in that order, the one
// of week 2 is returned.
std::string DefaultSongId() {
    const auto data = LoadSongData(kMainCatalogue);
    if (!data) return "";
    // Week 0 of the catalogue is the tutorial; the story starts with week 1.
    for (const auto& song : data->listSong)
        if (song && song->catalogueWeek >= 1 && song->id != core::kTutorialSongId) return song->id;
    return "";
}
