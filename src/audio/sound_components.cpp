#include "audio/sound_components.h"

#include "audio/sound_manager.h"
#include "engine/base/log.h"
#include "engine/ui/widgets.h"

std::string_view ButtonSoundName(ButtonSoundType type) {
    switch (type) {
        case ButtonSoundType::se_bt: return "se_bt";
        case ButtonSoundType::se_bt_ok: return "se_bt_ok";
        case ButtonSoundType::se_bt_cancel: return "se_bt_cancel";
    }
    return "se_bt";
}

void ButtonSound::Start() {
    if (auto* button = gameObject().GetComponent<eng::Button>())
        button->onClick.Connect(*this, [this] { PlayClickSound(); });
    else
        eng::LogWarning("ButtonSound on \"" + gameObject().name() + "\" has no button");
}

void ButtonSound::PlayClickSound() {
    if (auto* m = AudioManager2::Instance()) m->PlaySFX(ButtonSoundName(buttonType), "", -1.0f);
}

void PlayOnEnable::OnEnable() {
    if (soundFx.empty()) return;
    if (auto* m = AudioManager2::Instance()) m->PlaySFX(soundFx, "", -1.0f);
}

void PlayEffectClips(const std::vector<eng::AudioClipPtr>& clips) {
    // After quit the sound manager is gone for good.
    auto* m = AudioManager2::Instance();
    if (!m) return;
    for (const auto& clip : clips) m->PlaySFX(clip, "");
}

void PlaySoundOnEnable::OnEnable() { PlayEffectClips(listAudioClip); }
