#pragma once
// A small synthesizer: each instrument adds one note into a stereo buffer at a given time.
#include <cstddef>
#include <vector>

#include "rng.h"

namespace contentgen {

constexpr int kSampleRate = 44100;

// Equal-power gains for a position from -1 (left) to 1 (right).
struct Pan {
  float left, right;
  explicit Pan(float position);
};

struct StereoBuffer {
  std::vector<float> left, right;
  explicit StereoBuffer(size_t frames = 0) : left(frames, 0.f), right(frames, 0.f) {}
  size_t Frames() const { return left.size(); }
  void Add(size_t frame, float value, Pan pan) {
    if (frame >= left.size()) return;
    left[frame] += value * pan.left;
    right[frame] += value * pan.right;
  }
};

double MidiToHz(double midi);

// Drums. `gain` is the hit's loudness, 1 = full.
void Kick(StereoBuffer& out, double time, float gain);
void Snare(StereoBuffer& out, double time, float gain, Rng& noise);
void HiHat(StereoBuffer& out, double time, float gain, bool open, Rng& noise);
void Crash(StereoBuffer& out, double time, float gain, Rng& noise);

// Pitched instruments.
void Bass(StereoBuffer& out, double time, double seconds, double midi, float gain);
void Pad(StereoBuffer& out, StereoBuffer* send, double time, double seconds, double midi,
         float gain, float brightness);
void Keys(StereoBuffer& out, StereoBuffer* send, double time, double seconds, double midi,
          float gain, float pan);
void Pluck(StereoBuffer& out, StereoBuffer* send, double time, double seconds, double midi,
           float gain, float pan);

struct VoiceTone {
  float formantScale = 1.f;  // > 1 for a lighter, higher voice
  float pan = 0.f;
  float breath = 0.02f;
};

// A sung note: a saw source through vowel formants, with vibrato, gliding from `fromMidi`
// when it follows another note closely (pass a negative value for no glide).
void Voice(StereoBuffer& out, StereoBuffer* send, double time, double seconds, double midi,
           double fromMidi, int vowel, float gain, const VoiceTone& tone, Rng& noise);

// A square lead that plays the melody in songs without a separate vocal track.
void Lead(StereoBuffer& out, StereoBuffer* send, double time, double seconds, double midi,
          double fromMidi, float gain, float pan);

// A dull low thud with a muted buzz on top, for a missed note: the body falls from a little
// above `hz` to it, the buzz (0 none .. 1 strong) fades faster than the body.
void Thud(StereoBuffer& out, double time, double seconds, double hz, float buzz, float gain);

// Adds a plate-like reverb of `send` into `out`.
void Reverb(const StereoBuffer& send, StereoBuffer& out, float wet);

}  // namespace contentgen
