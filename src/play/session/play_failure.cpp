/*
 * Returns the first error text found, asking the controller, then the chart, then the audio.
 */
#include "play/session/play_failure.h"

#include "audio/music_controller.h"
#include "audio/music_player.h"
#include "play/session/game_controller.h"

std::optional<std::string> SongPlayFailure(const GameController* gc) {
    const MusicController* clock = gc ? gc->musicController.Get() : nullptr;
    // Comes before the clock check, so a content error is reported even without a music
    // controller.
    if (gc && !gc->contentError.empty()) return gc->contentError;
    if (!clock) return std::nullopt;
    if (!clock->chartError().empty()) return clock->chartError();
    if (const MusicPlayer* p = clock->player(); p && !p->loadError().empty()) return p->loadError();
    return std::nullopt;
}
