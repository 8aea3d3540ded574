/*
 * Plays background music on one source and effects and voices through two pools of sources on the
 * same object. The volumes and the loop flag live in stored keys, not in members: the Change calls
 * write a key, read back the cleaned value and apply it to the sources. Music asked for by name is
 * changed by a fade routine that reads the volume again each frame. Mute also works through the
 * stored volumes, so it keeps the earlier ones in beforeMute_ until it is lifted.
 */
#include "audio/sound_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound_clips.h"
#include "core/player_keys.h"
#include "engine/base/log.h"
#include "engine/time/time.h"

namespace {

float Volume01(float v, float fallback = 0.0f) {
    // NaN would pass through std::clamp unchanged, hence the test first. 1.7 becomes 1 and -0.2
    // becomes 0, but infinity gives the fallback, not 1.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback;
}
float StoredVolume(const eng::StoredKey<float>& key) {
    // A stored value that is not finite reads as the key's default, whereas the setters turn such
    // a value into 0.
    return Volume01(key.Get(), key.defaultValue());
}

}  // namespace

float AudioManager2::musicVolume() const { return StoredVolume(player_keys::kMusicVolume); }
void AudioManager2::SetMusicVolume(float v) { player_keys::kMusicVolume.Set(Volume01(v)); }
float AudioManager2::sfxVolume() const { return StoredVolume(player_keys::kSfxVolume); }
void AudioManager2::SetSfxVolume(float v) { player_keys::kSfxVolume.Set(Volume01(v)); }
float AudioManager2::voiceVolume() const { return StoredVolume(player_keys::kVoicesVolume); }
void AudioManager2::SetVoiceVolume(float v) { player_keys::kVoicesVolume.Set(Volume01(v)); }
bool AudioManager2::bgmISLOOP() const { return player_keys::kBgmIsLoop.Get() == 1.0f; }
void AudioManager2::SetBgmISLOOP(bool loop) { player_keys::kBgmIsLoop.Set(loop ? 1.0f : 0.0f); }
float AudioManager2::AllSoundValue() const { return player_keys::kAllSound.Get(); }
// Unlike the three volumes, this value is stored as given, without clamping.
void AudioManager2::SetAllSoundValue(float v) { player_keys::kAllSound.Set(v); }

void AudioManager2::Awake() {
    // The music source is ours from the start, also for an instance made on first use.
    eng::AudioSource* music = gameObject().GetComponent<eng::AudioSource>();
    if (!music) music = gameObject().AddComponent<eng::AudioSource>();
    musicSource_ = music->Self<eng::AudioSource>();
}

void AudioManager2::OnEnable() {
    if (!EnsureSingleInstance() || volumesApplied_) return;
    volumesApplied_ = true;
    // Passing each volume through its Change call also writes the cleaned value back: a stored 1.5
    // is replaced by 1.
    ChangeBGMusicVolume(musicVolume());
    ChangeSFXVolume(sfxVolume());
    ChangeVoiceVolume(voiceVolume());
}

eng::AudioClipPtr AudioManager2::LoadAudioClip(SoundChannel channel, std::string_view name,
                                               std::string_view folder) {
    if (folder.empty()) {
        switch (channel) {
            case SoundChannel::Background: folder = SoundKeys::BackgroundFolder; break;
            case SoundChannel::Voice: folder = SoundKeys::VoiceFolder; break;
            case SoundChannel::SFX: folder = SoundKeys::SFXFolder; break;
        }
    }
    return LoadSoundClip(folder, name);
}

void AudioManager2::PlayBGMusic(std::string_view name) {
    auto clip = LoadAudioClip(SoundChannel::Background, name, "");
    if (!clip) {
        eng::LogInfo("Not found BGMusic: " + std::string(name));
        return;
    }
    PlayBGMusic(std::move(clip), true);
}

void AudioManager2::PlayBGMusic(eng::AudioClipPtr clip, bool fade) {
    eng::AudioSource* music = musicSource_.Get();
    if (!music) return;
    // Asking again for the music already playing must not restart it. The test compares clip
    // pointers, and it works for requests by name because LoadSoundClip returns its cached clip.
    if (clip && music->clip() == clip && music->isPlaying()) return;
    if (fade) {
        // Finished handles are dropped here so the list does not grow with each change of music;
        // the running ones are kept for StopBGM.
        std::erase_if(fades_, [](const eng::RoutineHandle& h) { return h.Done(); });
        fades_.push_back(StartRoutine(FadeToBGMusic(std::move(clip))));
        return;
    }
    music->SetClip(std::move(clip));
    music->Play();
    music->SetVolume(musicVolume());
    music->SetLoop(bgmISLOOP());
}

// The factor is d itself in seconds, not d / 0.3: the music drops at once to 30 percent,
// fades out over 0.3 s, fades back in to about 30 percent and then steps up to full volume.
eng::Routine AudioManager2::FadeToBGMusic(eng::AudioClipPtr to) {
    float d = 0.3f;
    // With a stored volume of 0.8 the first step sets 0.24, and at d = 0.1 it sets 0.08. Without a
    // current clip there is nothing to fade out, and the new one starts at once.
    if (musicSource_ && musicSource_->clip()) {
        while (d > 0.0f) {
            // The source may be destroyed during any wait, so it is tested again after each frame.
            if (!musicSource_) co_return;
            musicSource_->SetVolume(musicVolume() * d);
            d -= eng::Time::unscaledDeltaTime();
            co_await eng::NextFrame();
        }
    }
    eng::AudioSource* music = musicSource_.Get();
    if (!music) co_return;
    music->SetClip(to);
    // A null target means fading to silence: the old music fades out and the source is stopped
    // with no clip.
    if (!to) {
        music->Stop();
        co_return;
    }
    d = 0.0f;
    if (!music->isPlaying()) music->Play();
    while (d < 0.3f) {
        if (!musicSource_) co_return;
        musicSource_->SetVolume(d * musicVolume());
        d += eng::Time::unscaledDeltaTime();
        co_await eng::NextFrame();
    }
    if (!musicSource_) co_return;
    musicSource_->SetVolume(musicVolume());
    musicSource_->SetLoop(bgmISLOOP());
}

void AudioManager2::StopBGM() {
    // A fade left running would start its clip again after the stop.
    for (auto& h : fades_) StopRoutine(h);
    fades_.clear();
    if (musicSource_) musicSource_->Stop();
}

void AudioManager2::PauseBGM() {
    if (musicSource_) musicSource_->Pause();
}

eng::AudioClipPtr AudioManager2::GetBgmClip() const {
    return musicSource_ ? musicSource_->clip() : nullptr;
}

std::vector<eng::AudioSource*> AudioManager2::Live(const Pool& pool) {
    std::vector<eng::AudioSource*> out;
    for (auto& r : pool)
        if (r) out.push_back(r.Get());
    return out;
}

eng::AudioSource* AudioManager2::FromPool(Pool& pool, int max, float volume) {
    // Destroyed sources go first, since the loop below dereferences every entry.
    std::erase_if(pool, [](const eng::Ref<eng::AudioSource>& r) { return !r; });
    for (auto& r : pool)
        if (!r->isPlaying()) return r.Get();
    if (static_cast<int>(pool.size()) >= max) {
        // A full pool with no idle source gives up its first one. With a limit of 2 and both
        // playing, a third sound cuts off the first entry. Lowering the limit removes no sources;
        // it only stops the pool from growing.
        pool.front()->Stop();
        return pool.front().Get();
    }
    auto* source = gameObject().AddComponent<eng::AudioSource>();
    // Only a new source gets this volume. A reused one keeps its last, which is why PlayEffect and
    // PlayVoiceClip set the volume themselves before playing.
    source->SetVolume(volume);
    pool.push_back(source->Self<eng::AudioSource>());
    return source;
}

eng::AudioSource* AudioManager2::GetAudioSourceSFX() {
    return FromPool(audioSourcesSFX_, maxSFXSources_, sfxVolume());
}

eng::AudioSource* AudioManager2::GetAudioSourceVoice() {
    return FromPool(audioSourcesVoices_, maxVoiceSources_, voiceVolume());
}

void AudioManager2::PlaySFX(std::string_view name, std::string_view folder, float volume) {
    PlayEffect(LoadAudioClip(SoundChannel::SFX, name, folder), volume);
}

void AudioManager2::PlaySFX(eng::AudioClipPtr clip, std::string_view /*folder*/) {
    PlayEffect(std::move(clip), -1.0f);
}

void AudioManager2::PlayEffect(eng::AudioClipPtr clip, float volume) {
    if (!clip) {
        eng::LogInfo("Not found");
        return;
    }
    const float stored = sfxVolume();
    if (stored <= 0.0f) return;  // effects switched off: silent whatever the caller asks
    eng::AudioSource* source = GetAudioSourceSFX();
    // Zero or less means "use the stored volume", so 0 does not silence a single effect. A
    // positive value replaces the stored one rather than scaling it: 0.5 plays at 0.5 even when
    // 0.2 is stored.
    source->SetVolume(volume > 0.0f ? volume : stored);
    source->PlayOneShot(std::move(clip));
}

void AudioManager2::PlayVoiceClip(std::string_view name) {
    auto clip = LoadAudioClip(SoundChannel::Voice, name, "");
    if (!clip) {
        eng::LogInfo("Not found");
        return;
    }
    eng::AudioSource* source = GetAudioSourceVoice();
    source->SetVolume(voiceVolume());
    source->PlayOneShot(std::move(clip));
}

void AudioManager2::ChangeBGMusicVolume(float v) {
    SetMusicVolume(v);
    // The volume is read back instead of using v, so the source gets the clamped value: 1.4 is
    // applied as 1.
    if (musicSource_) musicSource_->SetVolume(musicVolume());
}

void AudioManager2::ChangeSFXVolume(float v) {
    SetSfxVolume(v);
    ApplyVolume(audioSourcesSFX_, sfxVolume());
}

void AudioManager2::ChangeVoiceVolume(float v) {
    SetVoiceVolume(v);
    ApplyVolume(audioSourcesVoices_, voiceVolume());
}

void AudioManager2::ApplyVolume(Pool& pool, float volume) {
    // This covers every source in the pool, so an effect started with a volume of its own is moved
    // to the stored one too.
    for (auto& ref : pool)
        if (eng::AudioSource* source = ref.Get()) source->SetVolume(volume);
}

void AudioManager2::ChangeMasterVolume(float v) {
    ChangeBGMusicVolume(v);
    ChangeSFXVolume(v);
    ChangeVoiceVolume(v);
}

// Switching on sets the default volume, not the one in use before; only Mute brings earlier
// volumes back.
void AudioManager2::MusicOn(bool on) { ChangeBGMusicVolume(on ? DEFAULT_MUSIC_VALUE : 0.0f); }
void AudioManager2::EffectOn(bool on) { ChangeSFXVolume(on ? DEFAULT_VOLUME_VALUE : 0.0f); }

void AudioManager2::Mute(bool mute) {
    if (mute) {
        // Saved only on the first mute and only when something is audible; otherwise a second
        // Mute(true) would replace the saved volumes with zeros. From 0.8, 0.5 and 0.6, muting
        // twice and unmuting once gives the same three back.
        if (!beforeMute_ && !IsMute()) beforeMute_ = StoredVolumes();
        ChangeMasterVolume(0.0f);
        return;
    }
    // With nothing saved, the present volumes are written back, so unmuting without a mute changes
    // nothing.
    const Volumes v = beforeMute_.value_or(StoredVolumes());
    beforeMute_.reset();
    ChangeBGMusicVolume(v.music);
    ChangeSFXVolume(v.sfx);
    ChangeVoiceVolume(v.voice);
}

AudioManager2::Volumes AudioManager2::StoredVolumes() const {
    return Volumes{musicVolume(), sfxVolume(), voiceVolume()};
}

bool AudioManager2::IsMute() const {
    // Comparing with exactly 0 works because Volume01 clamps anything below zero to 0.
    return musicVolume() == 0.0f && voiceVolume() == 0.0f && sfxVolume() == 0.0f;
}

void AudioManager2::SetBGMLoop(bool isLoop) {
    SetBgmISLOOP(isLoop);
    if (musicSource_) musicSource_->SetLoop(isLoop);
}

void AudioManager2::SetBGMLoop(bool isLoop, float loopStart, float loopEnd) {
    // Equal times are refused as well, so the wait in SetRangeBGMMusic is always longer than zero.
    if (loopStart >= loopEnd) {
        eng::LogError("Loop end time must be bigger than loop start time");
        return;
    }
    if (loopStart < 0.0f || loopEnd < 0.0f) {
        eng::LogError("Loop time must be bigger than 0");
        return;
    }
    eng::AudioSource* music = musicSource_.Get();
    if (music && music->isPlaying()) {
        const float length = music->clip() ? music->clip()->length() : 0.0f;
        if (length < loopStart || loopEnd > length)
            eng::LogError("Loop time must be bigger than audio clip length");
    }
    // An earlier range still waiting would otherwise wake up and move the music back to its own
    // start.
    StopRoutine(rangeRoutine_);
    rangeRoutine_ = StartRoutine(SetRangeBGMMusic(isLoop, loopStart, loopEnd));
}

// The loop flag given here is used as it is and never stored.
eng::Routine AudioManager2::SetRangeBGMMusic(bool isLoop, float loopStart, float loopEnd) {
    if (!musicSource_ || !musicSource_->isPlaying()) co_return;
    if (loopStart == 0.0f && loopEnd == 0.0f) {
        musicSource_->SetTime(0.0f);
    } else {
        musicSource_->SetTime(loopStart);
        // The end is reached by elapsed time, not by reading the play position: a range from 10 to
        // 25 jumps to 10 and waits 15 seconds.
        co_await eng::WaitSeconds(loopEnd - loopStart);
        if (!musicSource_) co_return;
        if (isLoop) {
            // Each pass is a new routine. Its handle replaces the old one so that the next
            // SetBGMLoop stops the pass now waiting, not the one that has ended.
            rangeRoutine_ = StartRoutine(SetRangeBGMMusic(isLoop, loopStart, loopEnd));
        } else {
            musicSource_->Stop();
            musicSource_->SetClip(nullptr);
        }
    }
    musicSource_->SetLoop(isLoop);
    musicSource_->Play();
}

// At least one source, so a full pool always has a first source to take over.
void AudioManager2::SetAudioSourceSFXMax(int n) { maxSFXSources_ = std::max(n, 1); }
void AudioManager2::SetAudioSourceVoiceMax(int n) { maxVoiceSources_ = std::max(n, 1); }
