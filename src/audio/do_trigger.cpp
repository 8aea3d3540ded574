#include "audio/do_trigger.h"

#include "audio/sound_manager.h"

void AnimationTrigger::Trigger() {
    for (const auto& ref : animators) {
        eng::Animator* animator = ref.Get();
        if (animator && animator->FindParameter(triggerName)) animator->SetTrigger(triggerName);
    }
}

void PlaySoundTrigger::Trigger() {
    for (const auto& clip : listAudioClip) AudioManager2::Instance()->PlaySFX(clip, "");
}
