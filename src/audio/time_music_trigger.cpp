#include "audio/time_music_trigger.h"

#include "audio/music_controller.h"
#include "audio/play_session_hooks.h"

void TimeMusicTrigger::Update() {
    if (fired) return;
    PlaySessionHooks* session = PlaySessionHooks::THIS.Get();
    if (!session) return;
    MusicController* clock = session->GetMusicController();
    if (!clock) return;
    if (clock->GetCurrentTimePlay() > timeTrigger) {
        fired = true;
        for (const auto& ref : listTrigger)
            if (DoTrigger* t = ref.Get()) t->Trigger();
    }
}
