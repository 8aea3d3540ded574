/*
 * Fires a list of triggers once, off the current MusicController's play time; without a controller
 * it keeps waiting.
 */
#include "audio/time_music_trigger.h"

#include "audio/music_controller.h"

void TimeMusicTrigger::Update() {
    if (fired) return;
    MusicController* clock = MusicController::current.Get();
    if (!clock) return;
    if (clock->GetCurrentTimePlay() > timeTrigger) {
        fired = true;
        for (const auto& ref : listTrigger)
            if (DoTrigger* t = ref.Get()) t->Trigger();
    }
}
