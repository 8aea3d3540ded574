/*
 * Passes a component's playback calls on to a mixer voice that it owns. Clip, volume, pitch, loop
 * and mute are also kept here for the getters, while position and playing state are asked of the
 * mixer each time. Calls on several sources gather their voice ids and reach the mixer as one
 * call. A voice id of 0 means the voice has been given up.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_device.h"

namespace eng {

namespace {
// Leaves out null sources and those already destroyed, so the list may be shorter than the one
// given, or empty.
std::vector<Mixer::VoiceId> VoicesOf(std::initializer_list<AudioSource*> sources) {
    std::vector<Mixer::VoiceId> ids;
    for (AudioSource* s : sources)
        if (s && s->voice() != 0) ids.push_back(s->voice());
    return ids;
}
}  // namespace

AudioSource::AudioSource() : voice_(Audio().CreateVoice()) {}

// OnDestroy zeroes the id, so the voice is not destroyed twice; a source that never got OnDestroy
// gives its voice back here.
AudioSource::~AudioSource() {
    if (voice_ != 0) Audio().DestroyVoice(voice_);
}

void AudioSource::OnDestroy() {
    Audio().DestroyVoice(voice_);
    voice_ = 0;
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SetClip(AudioClipPtr clip) {
    clip_ = clip;
    Audio().SetClip(voice_, std::move(clip));
}

void AudioSource::SetVolume(float volume) {
    // A non-finite value leaves the old volume in place; clamp alone would let NaN through.
    if (!std::isfinite(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Audio().SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) return;
    pitch_ = std::clamp(pitch, 0.0f, Mixer::kMaxPitch);
    Audio().SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    Audio().SetLoop(voice_, loop);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    Audio().SetMute(voice_, mute);
}

void AudioSource::Play() { Audio().Play(voice_); }
void AudioSource::Pause() { Audio().Pause(voice_); }
void AudioSource::UnPause() { Audio().UnPause(voice_); }
void AudioSource::Stop() { Audio().Stop(voice_); }
bool AudioSource::isPlaying() const { return Audio().IsPlaying(voice_); }

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    Audio().PlayOneShot(voice_, std::move(clip), volumeScale);
}

float AudioSource::time() const { return static_cast<float>(Audio().PositionSeconds(voice_)); }
float AudioSource::heardTime() const {
    const float t = time();
    if (!isPlaying()) return t;
    // Latency is in real seconds but time() is in clip seconds, hence the factor. At pitch 2 and
    // 0.1 s of latency, a time of 5.0 is heard as 4.8.
    const auto behind = static_cast<float>(AudioOutput().outputLatency()) * pitch_;
    return t > behind ? t - behind : 0.0f;
}

void AudioSource::SetTime(float seconds) { Audio().SetPositionSeconds(voice_, seconds); }
int64_t AudioSource::timeSamples() const { return Audio().PositionFrames(voice_); }
void AudioSource::SetTimeSamples(int64_t frame) { Audio().SetPositionFrames(voice_, frame); }

void AudioSource::PlayTogether(std::initializer_list<AudioSource*> sources) {
    Audio().PlayTogether(VoicesOf(sources));
}
void AudioSource::PauseTogether(std::initializer_list<AudioSource*> sources) {
    Audio().PauseTogether(VoicesOf(sources));
}
void AudioSource::SetTimeTogether(std::initializer_list<AudioSource*> sources, float seconds) {
    Audio().SetPositionTogether(VoicesOf(sources), seconds);
}

void AudioSource::SetPitchTogether(std::initializer_list<AudioSource*> sources, float pitch) {
    if (!std::isfinite(pitch)) return;
    // The mixer call gets only voice ids, so each source's own copy, which pitch() and heardTime()
    // read, is updated here.
    for (AudioSource* s : sources)
        if (s) s->pitch_ = std::clamp(pitch, 0.0f, Mixer::kMaxPitch);
    Audio().SetPitchTogether(VoicesOf(sources), pitch);
}

}  // namespace eng
