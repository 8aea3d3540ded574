#pragma once
// Small components that make sounds for a scene without code of their own, through the sound
// manager (so they follow the stored effects volume).
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/object/game_object.h"

// The value's name is the name of its sound effect under "Audio/".
enum class ButtonSoundType { se_bt = 0, se_bt_ok = 1, se_bt_cancel = 2 };
std::string_view ButtonSoundName(ButtonSoundType type);
// Each clip as a sound effect, through the sound manager (nothing once it is gone).
void PlayEffectClips(const std::vector<eng::AudioClipPtr>& clips);

// A click sound for the button of its own object: PlayClickSound is its click listener.
class ButtonSound : public eng::Component {
public:
    ButtonSoundType buttonType = ButtonSoundType::se_bt;
    void Start() override;  // connects to the button; logs when there is none
    void PlayClickSound();
};

// An effect each time its object is enabled; an empty name plays nothing.
class PlayOnEnable : public eng::Component {
public:
    std::string soundFx;
    void OnEnable() override;
};

// The template readers of ButtonSound ({"buttonType": "se_bt" | "se_bt_ok" | "se_bt_cancel"})
// and PlayOnEnable ({"soundFx": name}), for screens that make their sounds from their template.
void RegisterSoundComponentReaders();

// Clips played together each time its object is enabled, each on a source of the effects pool.
class PlaySoundOnEnable : public eng::Component {
public:
    std::vector<eng::AudioClipPtr> listAudioClip;
    void OnEnable() override;
};
