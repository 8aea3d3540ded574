#pragma once
// Components that do one thing when asked, placed and configured in the stage and menu scenes.
#include <string>
#include <vector>

#include "audio/bpm_tick.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"

class DoTrigger : public eng::Component {
public:
    virtual void Trigger() {}
};

// Sets `triggerName` on every present animator that declares a parameter of that name.
class AnimationTrigger : public DoTrigger {
public:
    std::vector<eng::Ref<eng::Animator>> animators;
    std::string triggerName;
    void Trigger() override;
};

// The same on every beat; the tempo does not matter.
class AnimationTick : public AnimationTrigger, public ITickable {
public:
    void Tick(int) override { Trigger(); }
};

// Plays its clips in order as sound effects.
class PlaySoundTrigger : public DoTrigger {
public:
    std::vector<eng::AudioClipPtr> listAudioClip;
    void Trigger() override;
};
