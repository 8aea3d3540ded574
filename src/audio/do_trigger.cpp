#include "audio/do_trigger.h"

#include "audio/sound_manager.h"

void AnimationTrigger::Trigger() {
    for (const auto& ref : animators) {
        eng::Animator* animator = ref.Get();
        if (animator && animator->FindParameter(triggerName)) animator->SetTrigger(triggerName);
    }
}

void PlaySoundTrigger::Trigger() {
    // After quit the sound manager is gone for good.
    auto* m = AudioManager2::Instance();
    if (!m) return;
    for (const auto& clip : listAudioClip) m->PlaySFX(clip, "");
}
