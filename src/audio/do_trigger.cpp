/*
 * Fires a named trigger on a set of animators, or plays a list of sound clips.
 */
#include "audio/do_trigger.h"

#include "audio/sound_components.h"

void AnimationTrigger::Trigger() {
    for (const auto& ref : animators) {
        eng::Animator* animator = ref.Get();
        if (animator && animator->FindParameter(triggerName)) animator->SetTrigger(triggerName);
    }
}

void PlaySoundTrigger::Trigger() { PlayEffectClips(listAudioClip); }
