#pragma once
// A component that plays one clip through the mixer, with one-shots over it.
//
// Position (`time`): 0 with no clip and before the first play; advances at pitch × real time
// while playing; frozen while paused; settable in every state; 0 after Stop; held at the
// clip's length when a non-looping clip ends (never rewound by itself). Assigning a clip
// stops and rewinds. Volume, pitch and mute act on the next buffer the device pulls.
#include <cstdint>
#include <initializer_list>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/object/game_object.h"

namespace eng {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip);

    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to [0, 1]
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);    // playback rate; clamped to [0, Mixer::kMaxPitch]
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // Play resumes when paused, restarts from 0 after a natural end, otherwise starts from the
    // current position; a playing source carries on where it is.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;
    // Plays the clip once over whatever the source plays, at volume × volumeScale.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    float time() const;               // seconds
    // The position being heard now: while playing, the output device's latency (at this
    // source's pitch) behind time(), never below 0; otherwise time().
    float heardTime() const;
    void SetTime(float seconds);
    int64_t timeSamples() const;      // frames of the clip
    void SetTimeSamples(int64_t frame);

    // For tracks that must stay sample-aligned (a song's instrumental and voices): the sources
    // change in one mixer step. Null entries are skipped.
    static void PlayTogether(std::initializer_list<AudioSource*> sources);
    static void PauseTogether(std::initializer_list<AudioSource*> sources);
    static void SetTimeTogether(std::initializer_list<AudioSource*> sources, float seconds);
    static void SetPitchTogether(std::initializer_list<AudioSource*> sources, float pitch);

    Mixer::VoiceId voice() const { return voice_; }

    void OnDisable() override;  // a source on an inactive object is silent
    void OnDestroy() override;

private:
    Mixer::VoiceId voice_ = 0;
    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
};

}  // namespace eng
