#pragma once
// The song's tracks carried by the stage of a play.
#include "engine/audio/audio_clip.h"

// Either may be absent.
struct StageMusic {
    eng::AudioClipPtr musicInst;
    eng::AudioClipPtr musicVoice;
};
