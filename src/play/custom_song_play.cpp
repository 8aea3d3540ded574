/*
 * Plays an analysed song by starting the default catalogue song as its stage and then putting the
 * analysed rhythm and clip on the LevelController.
 */
#include "play/custom_song_play.h"

#include <memory>

#include "catalogue/level_controller.h"
#include "catalogue/rhythm_data.h"
#include "engine/object/scene.h"
#include "engine/base/log.h"
#include "play/desktop_play.h"

// analysis.rhythm must be set, as it is dereferenced unchecked. The controller gets its own copy
// of the rhythm.
void HandOverCustomSong(LevelController& levels, const eng::AudioAnalysisResult& analysis) {
    levels.customSongData = std::make_shared<RhythmData>(*analysis.rhythm);
    levels.customAudioClip = analysis.clip;
    eng::LogInfo("Onset count " + std::to_string(analysis.rhythm->onsets().size()));
}

// error must not be null; it is written only when the result is false.
bool StartCustomSongPlay(const eng::AudioAnalysisResult& analysis, DifficultMode difficulty,
                         std::string* error) {
    const std::string stage = DefaultSongId();
    auto catalogue = LoadSongData(kMainCatalogue);
    if (stage.empty() || !catalogue) {
        *error = "The song catalogue cannot be read";
        return false;
    }
    if (StartSongPlay(std::make_shared<SongData>(std::move(*catalogue)), stage, difficulty) !=
            SongPlayStart::Started ||
        !LevelController::ins.Get()) {
        *error = "The play of the custom song could not be started";
        return false;
    }
    // Comes after the start because the controller is looked up through ins, which was checked
    // just above.
    HandOverCustomSong(*LevelController::ins.Get(), analysis);
    return true;
}

