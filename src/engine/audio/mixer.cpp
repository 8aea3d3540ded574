/*
 * Resamples clips to the output rate and sums them into a stereo buffer, taking play, seek and
 * pitch commands between buffers. A command takes the mutex, turns its id into a slot of voices_
 * through Find and changes that slot; Render later walks the slots under the same mutex and lets
 * MixClip add each sound and move its position. A one-shot that ends is just flagged there and
 * stays in its voice's list until CollectFinished takes it out. Locals that take over clips and
 * readers are declared before the lock guard, so they are destroyed after it unlocks.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/math.h"

namespace eng {

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {}

void Mixer::SetSampleRate(int rate) {
    if (rate < AudioClip::kMinSampleRate || rate > AudioClip::kMaxSampleRate) return;
    // The rate is atomic, yet the lock is needed too: MixClip reads it once per clip, and a change
    // in mid-buffer would step voices at different rates.
    std::lock_guard lock(mutex_);
    sampleRate_.store(rate, std::memory_order_relaxed);
}

Mixer::VoiceId Mixer::CreateVoice() {
    std::lock_guard lock(mutex_);
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(voices_.size());
        voices_.emplace_back();
    }
    Voice& v = voices_[index];
    // Saved before the slot is reset and raised by one, so ids of the slot's earlier voices no
    // longer match in Find.
    const uint32_t generation = v.generation + 1;
    v = Voice{};
    v.generation = generation;
    v.alive = true;
    // Generation in the high half, index + 1 in the low half, which keeps 0 free as "no voice":
    // slot 0 at generation 1 gives 0x100000001.
    return (static_cast<uint64_t>(generation) << 32) | (static_cast<uint64_t>(index) + 1);
}

Mixer::Voice* Mixer::Find(VoiceId id) {
    const uint64_t low = id & 0xffffffffu;
    if (low == 0 || low > voices_.size()) return nullptr;
    Voice& v = voices_[low - 1];
    return (v.alive && v.generation == static_cast<uint32_t>(id >> 32)) ? &v : nullptr;
}
const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

void Mixer::DestroyVoice(VoiceId id) {
    AudioClipPtr clip;  // released after the lock
    std::unique_ptr<ClipReader> reader;
    std::vector<OneShot> shots;
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        clip = std::move(v->clip);
        reader = std::move(v->reader);
        shots = std::move(v->oneShots);
        v->alive = false;
        v->state = State::Stopped;
        free_.push_back(static_cast<uint32_t>((id & 0xffffffffu) - 1));
    }
}

namespace {
// Null for a clip that is not streamed, which tells MixClip to take the samples from memory. Call
// it before locking, since making a reader opens the file.
std::unique_ptr<ClipReader> ReaderFor(const AudioClipPtr& clip) {
    return clip && clip->streamed() ? std::make_unique<ClipReader>(*clip) : nullptr;
}
}  // namespace

void Mixer::SetClip(VoiceId id, AudioClipPtr clip) {
    std::unique_ptr<ClipReader> reader = ReaderFor(clip);
    std::vector<OneShot> shots;
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        // After the swaps the parameter and the locals hold the old clip, reader and one-shots, or
        // the new clip and reader if the id is unknown; either way they go after the unlock.
        std::swap(v->clip, clip);
        std::swap(v->reader, reader);
        shots.swap(v->oneShots);
        v->state = State::Stopped;
        v->pos = 0;
    }
}

void Mixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->volume = std::isfinite(volume) ? Clamp01(volume) : v->volume;
}

float Mixer::Volume(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v ? v->volume : 0.0f;
}

// The single-voice calls are the group calls for one voice, so the two never drift apart.
void Mixer::SetPitch(VoiceId id, float pitch) {
    SetPitchTogether({&id, 1}, pitch);
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->loop = loop;
}

void Mixer::SetMute(VoiceId id, bool mute) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->mute = mute;
}

void Mixer::PlayLocked(Voice& v) {
    for (auto& s : v.oneShots) s.paused = false;
    if (!v.clip) return;
    // Only a stopped voice rewinds. One paused at its very end keeps that position, and the next
    // buffer stops it, or wraps it to 0 if it loops.
    if (v.state == State::Stopped && v.pos >= static_cast<double>(v.clip->frames())) v.pos = 0;
    v.state = State::Playing;
}

void Mixer::PauseLocked(Voice& v) {
    for (auto& s : v.oneShots) s.paused = true;
    if (v.state == State::Playing) v.state = State::Paused;
}

void Mixer::SeekLocked(Voice& v, double frames) {
    const double end = v.clip ? static_cast<double>(v.clip->frames()) : 0.0;
    // The end itself is allowed though no frame lies there; MixClip then stops or wraps before
    // reading. NaN and infinity go to 0.
    v.pos = std::isfinite(frames) ? std::clamp(frames, 0.0, end) : 0.0;
}

void Mixer::SeekSecondsLocked(Voice& v, double seconds) {
    SeekLocked(v, v.clip ? seconds * v.clip->sampleRate() : 0.0);
}

void Mixer::Play(VoiceId id) {
    PlayTogether({&id, 1});
}

void Mixer::Pause(VoiceId id) {
    PauseTogether({&id, 1});
}

// Unlike Play, this leaves a stopped voice stopped.
void Mixer::UnPause(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        for (auto& s : v->oneShots) s.paused = false;
        if (v->state == State::Paused) v->state = State::Playing;
    }
}

void Mixer::Stop(VoiceId id) {
    std::vector<OneShot> shots;
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        shots.swap(v->oneShots);
        v->state = State::Stopped;
        v->pos = 0;
    }
}

void Mixer::PlayOneShot(VoiceId id, AudioClipPtr clip, float volumeScale) {
    if (!clip || clip->frames() == 0) return;
    OneShot s;
    s.reader = ReaderFor(clip);
    s.clip = std::move(clip);
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        // Has no upper limit, so a one-shot may be louder than its voice; a negative scale becomes
        // 0 and a non-finite one 1.
        s.scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
        v->oneShots.push_back(std::move(s));
    }
}

void Mixer::SetPositionSeconds(VoiceId id, double seconds) {
    SetPositionTogether({&id, 1}, seconds);
}

void Mixer::SetPositionFrames(VoiceId id, int64_t frame) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) SeekLocked(*v, static_cast<double>(frame));
}

double Mixer::PositionSeconds(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return (v && v->clip) ? v->pos / v->clip->sampleRate() : 0.0;
}

int64_t Mixer::PositionFrames(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return (v && v->clip) ? static_cast<int64_t>(v->pos) : 0;
}

bool Mixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    if (!v) return false;
    if (v->state == State::Playing) return true;
    // Finished one-shots can still be in the list here, waiting for CollectFinished, so the flag
    // has to be checked.
    return std::any_of(v->oneShots.begin(), v->oneShots.end(),
                       [](const OneShot& s) { return !s.paused && !s.finished; });
}

void Mixer::PlayTogether(std::span<const VoiceId> ids) {
    std::lock_guard lock(mutex_);
    for (VoiceId id : ids)
        if (Voice* v = Find(id)) PlayLocked(*v);
}

void Mixer::PauseTogether(std::span<const VoiceId> ids) {
    std::lock_guard lock(mutex_);
    for (VoiceId id : ids)
        if (Voice* v = Find(id)) PauseLocked(*v);
}

void Mixer::SetPositionTogether(std::span<const VoiceId> ids, double seconds) {
    std::lock_guard lock(mutex_);
    for (VoiceId id : ids)
        if (Voice* v = Find(id)) SeekSecondsLocked(*v, seconds);
}

void Mixer::SetPitchTogether(std::span<const VoiceId> ids, float pitch) {
    // std::clamp would let a NaN through, and it would then spread into the position.
    if (!std::isfinite(pitch)) return;
    std::lock_guard lock(mutex_);
    for (VoiceId id : ids)
        if (Voice* v = Find(id)) v->pitch = std::clamp(pitch, 0.0f, kMaxPitch);
}

bool Mixer::MixClip(const AudioClip& clip, ClipReader* reader, double& pos, float pitch, float gain, bool loop,
                    float* out, int frames) const {
    const int64_t n = clip.frames();
    if (n == 0) return false;
    const double end = static_cast<double>(n);
    // Clip frames per output frame: a 44100 Hz clip at pitch 2 into 48000 Hz output moves 2 ×
    // 44100 / 48000 = 1.8375 frames.
    const double step = static_cast<double>(pitch) * clip.sampleRate() / sampleRate();
    // Past the end a looping source wraps; any other stops, held at its length.
    auto inClip = [&] {
        if (pos < end) return true;
        if (!loop) {
            pos = end;
            return false;
        }
        // A remainder rather than one subtraction, because a silent buffer moves in a single jump
        // that may pass the end several times: with end 100, 250.5 becomes 50.5.
        pos = std::fmod(pos, end);
        return true;
    };
    if (gain <= 0.0f) {  // silent: only the position moves
        pos += step * frames;
        return inClip();
    }
    const int ch = clip.channels();
    const float* s = clip.samples().data();
    // Mono feeds both sides from channel 0; channels past the second are not mixed.
    const int right = ch > 1 ? 1 : 0;
    for (int i = 0; i < frames; ++i) {
        if (!inClip()) return false;
        const int64_t a = static_cast<int64_t>(pos);
        int64_t b = a + 1;
        // The last frame blends towards frame 0 in a loop and is otherwise held, so nothing is
        // read past the end.
        if (b >= n) b = loop ? 0 : a;
        // Weight of the second frame: position 10.25 mixes 0.75 of frame 10 with 0.25 of frame 11.
        const float t = static_cast<float>(pos - static_cast<double>(a));
        const float* fa = reader ? reader->Pair(a) : s + a * ch;
        // Pair lays frame a + 1 right behind a, so one call serves both. A second call for frame 0
        // at the wrap could replace the block that fa points into, hence First.
        const float* fb = b == a + 1 ? fa + ch : b == a ? fa : reader ? reader->First() : s + b * ch;
        out[2 * i] += gain * (fa[0] + (fb[0] - fa[0]) * t);
        out[2 * i + 1] += gain * (fa[right] + (fb[right] - fa[right]) * t);
        pos += step;
    }
    // Checked once more after the last step, so a clip that ends exactly with the buffer is
    // reported now and not one buffer later.
    return inClip();
}

void Mixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    // MixClip adds to what is there, so the buffer must start at zero.
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * kChannels);
    {
        std::lock_guard lock(mutex_);
        for (Voice& v : voices_) {
            if (!v.alive) continue;
            const float gain = v.mute ? 0.0f : v.volume;
            if (v.state == State::Playing && v.clip &&
                !MixClip(*v.clip, v.reader.get(), v.pos, v.pitch, gain, v.loop, out, frames))
                v.state = State::Stopped;  // held at the end, never rewound here
            // One-shots follow the voice's pitch, volume and mute but not its state, so they play
            // on after its clip has stopped.
            for (OneShot& s : v.oneShots)
                if (!s.paused && !s.finished &&
                    !MixClip(*s.clip, s.reader.get(), s.pos, v.pitch, gain * s.scale, false, out, frames))
                    s.finished = true;
        }
    }
    float peak = 0.0f;
    for (int i = 0; i < frames * kChannels; ++i) {
        // Sums can leave the range: two voices at 0.7 give 1.4, cut to 1. The peak is taken after
        // the cut and so never exceeds 1.
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
        peak = std::max(peak, std::fabs(out[i]));
    }
    peak_.store(peak, std::memory_order_relaxed);
    rendered_.fetch_add(frames, std::memory_order_relaxed);
}

void Mixer::CollectFinished() {
    std::vector<OneShot> done;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        auto it = std::stable_partition(v.oneShots.begin(), v.oneShots.end(),
                                        [](const OneShot& s) { return !s.finished; });
        // Moving them into done first means the erase below destroys only emptied entries; the
        // clips go with done, after the unlock.
        std::move(it, v.oneShots.end(), std::back_inserter(done));
        v.oneShots.erase(it, v.oneShots.end());
    }
}

void Mixer::ReadAhead() {
    {
        std::lock_guard lock(mutex_);
        readingAhead_.clear();
        for (Voice& v : voices_) {
            if (!v.alive) continue;
            if (v.reader && v.state == State::Playing) readingAhead_.push_back({v.reader.get(), v.loop});
            for (OneShot& s : v.oneShots)
                if (s.reader && !s.paused && !s.finished) readingAhead_.push_back({s.reader.get(), false});
        }
    }
    // Outside the lock: the device may go on mixing meanwhile. Only this thread releases
    // readers, so each is still there.
    for (auto [reader, looping] : readingAhead_) reader->ReadAhead(looping);
}

void Mixer::Reset() {
    std::vector<Voice> old;
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        // A dead slot is in free_ already; adding it twice would hand one slot to two voices.
        if (!v.alive) continue;
        old.push_back(std::move(v));
        v = Voice{};
        // Kept across the reset, so that ids given out before it stay invalid once the slot is
        // used again.
        v.generation = old.back().generation;
        free_.push_back(static_cast<uint32_t>(i));
    }
}

}  // namespace eng
