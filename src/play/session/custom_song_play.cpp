/*
 * Turns an analysed clip into a running play: the analysis is checked, the catalogue is loaded,
 * the play is started, and only then are the onsets and the clip attached to the level controller.
 * That order is needed because StartSongPlay has to leave a LevelController::ins before there is
 * anything to attach them to. Each failure sets *error and returns before the hand-over.
 */
#include "play/session/custom_song_play.h"

#include <memory>
#include <utility>

#include "catalogue/level_controller.h"
#include "catalogue/rhythm_data.h"
#include "engine/object/scene.h"
#include "engine/base/log.h"
#include "play/session/song_start.h"

std::string CustomSongRefusal(const eng::AudioAnalysisResult& analysis) {
    // Notes are placed at the onsets and sided by the beats. The analysis reports the start of
    // any sound as an onset, so one onset alone is a steady sound, not a song.
    if (!analysis.rhythm || analysis.rhythm->onsets().size() < 2 || analysis.rhythm->beats().empty())
        return "no notes can be placed: no beat or attack was found in it (a silent file, or one "
               "steady sound)";
    return "";
}

void HandOverCustomSong(LevelController& levels, const eng::AudioAnalysisResult& analysis) {
    // CustomSongRefusal must have passed first, since rhythm is dereferenced here. The controller
    // gets its own RhythmData object, separate from the one in the analysis.
    levels.customSongData = std::make_shared<RhythmData>(*analysis.rhythm);
    levels.customAudioClip = analysis.clip;
    eng::LogInfo("Onset count " + std::to_string(analysis.rhythm->onsets().size()));
}

bool StartCustomSongPlay(const eng::AudioAnalysisResult& analysis, DifficultMode difficulty,
                         std::string* error) {
    // *error is written only on a failure; after a success it keeps whatever the caller had in it.
    if (std::string why = CustomSongRefusal(analysis); !why.empty()) {
        *error = std::move(why);
        return false;
    }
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
    HandOverCustomSong(*LevelController::ins.Get(), analysis);
    return true;
}

