#pragma once
// The game's sounds outside a song: background music with a short fade and an optional loop
// range, sound effects and voice clips on small pools of sources, and the stored volumes.
// One instance, made on first use and kept across scenes.
#include <optional>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/time/routine.h"

enum class SoundChannel { Background = 0, Voice = 1, SFX = 2 };

struct SoundKeys {
    static constexpr std::string_view BackgroundFolder = "Audio/";
    static constexpr std::string_view SFXFolder = "Audio/";
    static constexpr std::string_view VoiceFolder = "Audio/";
};

inline constexpr float DEFAULT_MUSIC_VALUE = 0.3f;
inline constexpr float DEFAULT_VOLUME_VALUE = 0.5f;

class AudioManager2 : public SingletonComponent<AudioManager2> {
public:
    // Stored values, read from the settings at every use; volumes are clamped to [0, 1].
    float musicVolume() const;
    void SetMusicVolume(float v);
    float sfxVolume() const;
    void SetSfxVolume(float v);
    float voiceVolume() const;
    void SetVoiceVolume(float v);
    bool bgmISLOOP() const;  // true when absent or exactly 1
    void SetBgmISLOOP(bool loop);
    float AllSoundValue() const;
    void SetAllSoundValue(float v);

    void PlayBGMusic(std::string_view name);
    void PlayBGMusic(eng::AudioClipPtr clip, bool fade);
    void StopBGM();  // also ends a fade in progress
    void PauseBGM();
    eng::AudioClipPtr GetBgmClip() const;

    // volume > 0 is used as given, otherwise the stored effects volume; with the effects
    // volume at 0 nothing plays at all.
    void PlaySFX(std::string_view name, std::string_view folder, float volume);
    void PlaySFX(eng::AudioClipPtr clip, std::string_view folder);
    void PlayVoiceClip(std::string_view name);

    void ChangeBGMusicVolume(float v);
    void ChangeSFXVolume(float v);
    void ChangeVoiceVolume(float v);
    void ChangeMasterVolume(float v);
    void MusicOn(bool on);
    void EffectOn(bool on);
    // true: all three volumes to 0 (stored); false: back to the volumes from before the mute,
    // or the stored ones when nothing was muted in this run.
    void Mute(bool mute);
    bool IsMute() const;

    void SetBGMLoop(bool isLoop);
    void SetBGMLoop(bool isLoop, float loopStart, float loopEnd);

    void SetAudioSourceSFXMax(int n);
    void SetAudioSourceVoiceMax(int n);
    eng::AudioSource* GetAudioSourceSFX();
    eng::AudioSource* GetAudioSourceVoice();

    // The clip folder + name (the channel's folder when folder is empty); none when missing.
    static eng::AudioClipPtr LoadAudioClip(SoundChannel channel, std::string_view name,
                                           std::string_view folder);

    eng::AudioSource* musicSource() const { return musicSource_.Get(); }
    std::vector<eng::AudioSource*> audioSourcesSFX() const { return Live(audioSourcesSFX_); }
    std::vector<eng::AudioSource*> audioSourcesVoices() const { return Live(audioSourcesVoices_); }
    int maxSFXSources() const { return maxSFXSources_; }
    int maxVoiceSources() const { return maxVoiceSources_; }

    void Awake() override;
    void OnEnable() override;

private:
    eng::Routine FadeToBGMusic(eng::AudioClipPtr to);
    eng::Routine SetRangeBGMMusic(bool isLoop, float loopStart, float loopEnd);
    using Pool = std::vector<eng::Ref<eng::AudioSource>>;
    eng::AudioSource* FromPool(Pool& pool, int max, float volume);
    static std::vector<eng::AudioSource*> Live(const Pool& pool);
    static void ApplyVolume(Pool& pool, float volume);
    // An effect on the pool at `volume`, or the stored effects volume when it is not above 0.
    void PlayEffect(eng::AudioClipPtr clip, float volume);

    eng::Ref<eng::AudioSource> musicSource_;
    Pool audioSourcesSFX_;
    Pool audioSourcesVoices_;
    int maxSFXSources_ = 6;
    int maxVoiceSources_ = 6;
    eng::RoutineHandle rangeRoutine_;
    std::vector<eng::RoutineHandle> fades_;
    struct Volumes {
        float music, sfx, voice;
    };
    Volumes StoredVolumes() const;
    std::optional<Volumes> beforeMute_;
    bool volumesApplied_ = false;
};

// The name the rest of the game may use for it.
using SoundManager = AudioManager2;
