#pragma once
// Our mixer: every playing voice summed into one interleaved float stereo stream.
//
// Threads: the device pulls buffers with Render (the SDL callback thread, or the main thread
// for the null device); every other call comes from the main thread. One mutex guards the
// voices; the main thread holds it only for O(1) state changes and the device for one buffer,
// so neither waits long. The device thread never frees a clip: finished one-shots are
// released on the main thread by CollectFinished.
//
// Positions are kept here, in frames of the voice's clip, and are authoritative: they move
// only when the device consumes a buffer, so what the main thread reads is what was heard.
//
// A streamed clip is read from its file by the device as it plays, through a reader of the
// voice's own (made and released on the main thread, outside the lock), which the main
// thread keeps a block ahead.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_reader.h"

namespace eng {

class Mixer {
public:
    static constexpr int kDefaultSampleRate = 48000;
    static constexpr int kChannels = 2;  // the output is always interleaved stereo
    static constexpr float kMaxPitch = 8.0f;

    explicit Mixer(int sampleRate = kDefaultSampleRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const { return sampleRate_.load(std::memory_order_relaxed); }
    // The device reports the rate it opened with; voices keep their positions.
    void SetSampleRate(int rate);

    // A voice: one clip with a play position, plus one-shots layered over it. Id 0 is never a
    // voice; calls with an unknown or released id do nothing and read as silent and stopped.
    using VoiceId = uint64_t;
    VoiceId CreateVoice();
    void DestroyVoice(VoiceId id);

    // Assigning a clip stops the voice, rewinds it and drops its one-shots.
    void SetClip(VoiceId id, AudioClipPtr clip);
    void SetVolume(VoiceId id, float volume);  // clamped to [0, 1]
    float Volume(VoiceId id) const;            // what the voice is mixed at; 0 for no voice
    void SetPitch(VoiceId id, float pitch);    // playback rate, clamped to [0, kMaxPitch]
    void SetLoop(VoiceId id, bool loop);
    void SetMute(VoiceId id, bool mute);       // silent, but the position still advances

    // Play resumes a paused voice, starts a stopped one from its position (from 0 after it
    // ran to its end) and leaves a playing one where it is.
    void Play(VoiceId id);
    void Pause(VoiceId id);
    void UnPause(VoiceId id);
    void Stop(VoiceId id);  // position 0, one-shots dropped
    // Plays the clip once over whatever the voice plays, at the voice's volume × scale.
    void PlayOneShot(VoiceId id, AudioClipPtr clip, float volumeScale);

    // Seeking works in every state; the position is clamped to [0, clip length].
    void SetPositionSeconds(VoiceId id, double seconds);
    void SetPositionFrames(VoiceId id, int64_t frame);
    double PositionSeconds(VoiceId id) const;
    int64_t PositionFrames(VoiceId id) const;
    // The clip or a one-shot is sounding (paused and ended voices are not playing).
    bool IsPlaying(VoiceId id) const;

    // Several voices changed in one step, so that they stay sample-aligned: no buffer is mixed
    // between the changes of the first and the last voice.
    void PlayTogether(std::span<const VoiceId> ids);
    void PauseTogether(std::span<const VoiceId> ids);
    void SetPositionTogether(std::span<const VoiceId> ids, double seconds);
    void SetPitchTogether(std::span<const VoiceId> ids, float pitch);

    // Device side: writes `frames` stereo frames to out (2 × frames floats) and advances
    // every playing voice by them.
    void Render(float* out, int frames);
    // Frames rendered since the mixer was made.
    int64_t renderedFrames() const { return rendered_.load(std::memory_order_relaxed); }
    // Largest absolute sample of the last buffer rendered (a level meter).
    float lastBufferPeak() const { return peak_.load(std::memory_order_relaxed); }

    // Main thread: releases the clips of finished one-shots.
    void CollectFinished();
    // Main thread, each frame: the streamed clips that play read their next block now, so
    // that the device does not wait on a file.
    void ReadAhead();
    // Drops every voice (engine teardown).
    void Reset();

private:
    struct OneShot {
        AudioClipPtr clip;
        std::unique_ptr<ClipReader> reader;  // for a streamed clip
        double pos = 0;
        float scale = 1;
        bool paused = false;
        bool finished = false;
    };
    enum class State { Stopped, Playing, Paused };
    struct Voice {
        uint32_t generation = 0;
        bool alive = false;
        AudioClipPtr clip;
        std::unique_ptr<ClipReader> reader;  // for a streamed clip
        double pos = 0;  // in frames of the clip
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool mute = false;
        State state = State::Stopped;
        std::vector<OneShot> oneShots;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    static void PlayLocked(Voice& v);
    static void PauseLocked(Voice& v);
    static void SeekLocked(Voice& v, double frames);
    static void SeekSecondsLocked(Voice& v, double seconds);
    // Mixes one clip into out; returns false when a non-looping clip reached its end.
    bool MixClip(const AudioClip& clip, ClipReader* reader, double& pos, float pitch, float gain, bool loop,
                 float* out, int frames) const;

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<uint32_t> free_;
    // ReadAhead's list of readers (and whether each loops), kept for its capacity.
    std::vector<std::pair<ClipReader*, bool>> readingAhead_;
    std::atomic<int> sampleRate_;
    std::atomic<int64_t> rendered_{0};
    std::atomic<float> peak_{0.0f};
};

}  // namespace eng
