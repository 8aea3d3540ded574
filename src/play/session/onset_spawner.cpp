/*
 * Turns the onsets the chart clock has reached into notes: the rules fill onsetNotes_ from the
 * song data and the chart time, and the controller then spawns one note per entry.
 */
#include "play/session/onset_spawner.h"

#include "catalogue/level_controller.h"
#include "catalogue/rhythm_data.h"
#include "core/game_constants.h"
#include "core/player_keys.h"
#include "engine/store/settings.h"
#include "play/session/game_controller.h"

void OnsetSpawner::GenerateOnsetNotes() {
    MusicController* mc = play_.musicController.Get();
    LevelController* levels = LevelController::ins.Get();
    if (!mc || !mc->CanGenerateNextNote() || !levels || !levels->customSongData) return;
    // Read only while nothing has spawned and no onset is taken, so changing the setting later
    // leaves the running song alone.
    if (play_.spawnedCount == 0 && onsetRules_.lastOnsetTime == 0.0f)
        displayOpNotes_ = player_keys::kIsDisplayOpNote.Get() > 0;
    // In the tutorial, the opponent's notes need the setting and the tutorial's consent.
    const OnsetSides sides{levels->isSwapCharacter, play_.isDataSwap,
                           displayOpNotes_ && (play_.songID != core::kTutorialSongId || play_.TutorialShowsOpponentNotes())};
    onsetRules_.Generate(*levels->customSongData, play_.chartTime,
                         GameConstants::DTPMUSIC + GameConstants::DTCDEF, sides, play_.lastPlayerNoteEnd,
                         onsetNotes_);
    for (const OnsetNote& n : onsetNotes_)
        play_.SpawnNote(n.startTime, 1, 0.0f, GameConstants::DBSIZE, n.isPlayerNote, n.direction, n.index,
                        n.isShown);
}
