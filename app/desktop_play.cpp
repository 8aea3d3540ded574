/*
 * Checks a song id against the main catalogue, registers what the play scene needs and starts the
 * play. Nothing is registered until the id has passed, so a refused song leaves the scene registry
 * as it was. It runs no frames; the caller's loop does that.
 */
#include "desktop_play.h"

#include <memory>

#include "frontend/dialog.h"
#include "frontend/ui_components.h"
#include "catalogue/level_controller.h"
#include "engine/object/scene.h"
#include "engine/store/files.h"
#include "play/session/play_scene.h"
#include "play/stage/play_view.h"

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

    RegisterPlaySceneWithView();

    RegisterDialogReaders();
    RegisterFrontendUiComponents();  // the play panels' entrance motion
    // The catalogue is moved into the play here, so data must not be read after this call.
    const SongPlayStart started =
        StartSongPlay(std::make_shared<SongData>(std::move(*data)), songId, difficulty);
    if (started == SongPlayStart::SongRefused) return fail("The song cannot be started");
    if (started == SongPlayStart::NoPlayScene) return fail("No play scene");
    return true;
}

