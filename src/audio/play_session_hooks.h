#pragma once
// What the song clock and the timed triggers need of the play session. The play session
// implements it and registers itself in THIS when it is created; the handle reads as absent
// once the session is destroyed.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/object/ref.h"

class MusicController;

// The song's tracks carried by the stage; either may be absent.
struct StageMusic {
    eng::AudioClipPtr musicInst;
    eng::AudioClipPtr musicVoice;
};

class PlaySessionHooks {
public:
    // The play session of the current play scene, if any.
    static inline eng::Ref<PlaySessionHooks> THIS;

    virtual ~PlaySessionHooks() = default;

    // The song clock reports the audio ready (mode 1: an ordinary start).
    virtual void startGame(int mode) = 0;
    // Note scroll speed in world units per second.
    virtual float boxSpeed() const = 0;
    // The charts embedded in the session's stage (easy, normal, hard); null without a stage.
    virtual const std::vector<std::string>* StageCharts() const = 0;
    // The tracks carried by the session's stage.
    virtual StageMusic StageClips() const = 0;
    // The song clock of the session; null when it has none.
    virtual MusicController* GetMusicController() const = 0;
};
