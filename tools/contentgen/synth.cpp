/*
 * Renders drum hits and pitched notes by adding them sample by sample into a stereo buffer, so
 * notes overlap by summing. An instrument call first turns its start time and length into a frame
 * span clipped to the buffer, then runs oscillators, filters and envelopes that live only for that
 * call. What carries over between calls is the audio in the buffers and the caller's random
 * generator. The pitched instruments that take a `send` buffer add the same signal to it, and the
 * reverb later turns that into echoes in the output. It therefore has to run after the notes that
 * feed `send`.
 */
#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDt = 1.0 / kSampleRate;
// 32 samples are about 0.7 ms, short enough for smooth sweeps while sparing an exp() or pow() on
// the other 31.
constexpr int kControlEvery = 32;  // samples between updates of slowly moving parameters

// Rounds to the nearest frame, so 0.5 s gives 22050; a negative time becomes frame 0, because
// casting a negative double to size_t is undefined.
size_t FrameAt(double time) { return static_cast<size_t>(std::max(0.0, std::round(time * kSampleRate))); }

// Frames [first, last) of a note that fit into the buffer.
struct Span {
  size_t first, last;
};
Span SpanOf(const StereoBuffer& out, double time, double seconds) {
  size_t first = FrameAt(time);
  size_t last = std::min(out.Frames(), first + static_cast<size_t>(seconds * kSampleRate));
  // A note starting past the end of the buffer would have first > last; pulling first down to last
  // makes the span empty, so the loops do nothing.
  return {std::min(first, last), last};
}

// Smooths the jump of a saw or square over one sample on each side, which reduces aliasing. `t` is
// the phase in 0..1 and `dt` the phase step per sample. The result goes from 0 up to 1 just before
// the wrap, and from -1 back to 0 after it.
float PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.f;
}

struct Saw {
  double phase = 0;
  float Next(double hz) {
    const double dt = hz * kDt;
    // At phase 0 the raw value -1 minus a correction of -1 gives 0, the middle of the jump from 1
    // to -1.
    float v = static_cast<float>(2.0 * phase - 1.0) - PolyBlep(phase, dt);
    phase += dt;
    // One subtraction is enough as long as `hz` stays below the sample rate, since the step is
    // then under 1.
    if (phase >= 1.0) phase -= 1.0;
    return v;
  }
};

struct Square {
  double phase = 0;
  float Next(double hz) {
    const double dt = hz * kDt;
    float v = phase < 0.5 ? 1.f : -1.f;
    v += PolyBlep(phase, dt);
    // The falling edge sits at phase 0.5; shifting by half a period moves it to 0, where PolyBlep
    // expects a jump. The sign is opposite to that of the rising edge.
    v -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    return v;
  }
};

// Sine by a rotating phasor: exact enough for a few seconds, and free of per-sample sin().
struct Sine {
  double c, s, x = 1, y = 0;
  explicit Sine(double hz) : c(std::cos(2 * kPi * hz * kDt)), s(std::sin(2 * kPi * hz * kDt)) {}
  float Next() {
    // Both new coordinates need the old x, so it is replaced only after y is computed. The first
    // value returned is one step into the sine, not 0.
    const double nx = x * c - y * s;
    y = x * s + y * c;
    x = nx;
    return static_cast<float>(y);
  }
};

// One-pole low-pass; subtracting its output from its input gives the matching high-pass, as the
// drums do. Until Set is called, a = 1 passes the input through unchanged. Set leaves `y` alone,
// so the cutoff can move during a note without a click.
struct OnePole {
  float a = 1, y = 0;
  void Set(double hz) { a = static_cast<float>(1.0 - std::exp(-2.0 * kPi * hz * kDt)); }
  float Run(float x) {
    y += a * (x - y);
    return y;
  }
};

// Exponential decay, one multiply per sample.
struct Decay {
  float v = 1, k;
  // `seconds` is the time to fall to 1/e, about 37 %, and must be above 0. The first Next()
  // returns exactly 1.
  explicit Decay(double seconds) : k(static_cast<float>(std::exp(-kDt / seconds))) {}
  float Next() {
    const float r = v;
    v *= k;
    return r;
  }
};

// Band-pass with 0 dB peak gain.
struct BandPass {
  float b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void Set(double hz, double q) {
    // The centre is capped at 0.45 of the sample rate, 19845 Hz, to stay below half the rate,
    // where the filter would break down.
    const double w = 2.0 * kPi * std::min(hz, 0.45 * kSampleRate) * kDt;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0 = static_cast<float>(alpha / a0);
    b2 = static_cast<float>(-alpha / a0);
    a1 = static_cast<float>(-2.0 * std::cos(w) / a0);
    a2 = static_cast<float>((1.0 - alpha) / a0);
  }
  float Run(float x) {
    // The x1 term is missing because its coefficient is zero in this band-pass; x1 is kept only to
    // become x2.
    float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Attack-release envelope over a held note; `t` seconds into it, `held` seconds long.
float HoldEnvelope(double t, double held, double attack, double release) {
  // With an attack of 0 this test fails from t = 0 on, so the division by zero is never reached.
  if (t < attack) return static_cast<float>(t / attack);
  if (t < held) return 1.f;
  const double r = 1.0 - (t - held) / release;
  // Squaring makes the release drop quickly and then level out into silence: halfway through it
  // the gain is 0.25. Callers extend their span by `release` so that this part is rendered.
  return r > 0 ? static_cast<float>(r * r) : 0.f;
}

float SoftClip(float x) { return std::tanh(x); }

}  // namespace

Pan::Pan(float position) {
  const double angle = (std::clamp(position, -1.f, 1.f) + 1.0) * kPi / 4.0;
  // The factor sqrt(2) makes the centre unity: there the angle is pi/4 and both gains are 1. Hard
  // left gives about 1.41 and 0.
  left = static_cast<float>(std::cos(angle) * 1.4142135623730951);
  right = static_cast<float>(std::sin(angle) * 1.4142135623730951);
}

// Note 69 is 440 Hz and 12 more doubles it, so 81 is 880 Hz. Fractions are valid and are used for
// detune, glides and vibrato.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

void Kick(StereoBuffer& out, double time, float gain) {
  const Span s = SpanOf(out, time, 0.4);
  const Pan centre(0.f);
  double phase = 0;
  Decay sweep(0.035), body(0.14);
  for (size_t i = s.first; i < s.last; ++i) {
    const double t = (i - s.first) * kDt;
    // The pitch falls from 163 Hz towards 48 Hz. The phase is summed step by step because sin(2 *
    // pi * f * t) with a changing f would give the wrong pitch.
    phase += 2.0 * kPi * (48.0 + 115.0 * sweep.Next()) * kDt;
    const float env = body.Next() * std::min(1.f, static_cast<float>(t / 0.002));
    out.Add(i, SoftClip(1.6f * static_cast<float>(std::sin(phase)) * env) * 0.8f * gain, centre);
  }
}

void Snare(StereoBuffer& out, double time, float gain, Rng& noise) {
  const Span s = SpanOf(out, time, 0.3);
  const Pan pan(0.05f);
  OnePole low, body;
  low.Set(1800.0);
  body.Set(5000.0);
  Sine tone(190.0);
  Decay toneEnv(0.045), env(0.085);
  for (size_t i = s.first; i < s.last; ++i) {
    const float n = noise.Noise();
    const float bright = n - low.Run(n);  // high-passed rattle
    const float mid = body.Run(n);
    const float t = tone.Next() * toneEnv.Next() * 0.6f;
    // The drum tone has its own, faster decay and is added after the noise envelope, so the rattle
    // outlasts it. Clipping the sum lets the two share one ceiling.
    out.Add(i, SoftClip((0.55f * bright + 0.35f * mid) * env.Next() + t) * 0.7f * gain, pan);
  }
}

void HiHat(StereoBuffer& out, double time, float gain, bool open, Rng& noise) {
  const double decay = open ? 0.11 : 0.028;
  // Six decay times bring the envelope down to about 0.25 %, so the cut at the end of the span is
  // not heard.
  const Span s = SpanOf(out, time, decay * 6);
  const Pan pan(0.3f);
  OnePole low1, low2;
  low1.Set(6000.0);
  low2.Set(6000.0);
  Decay env(decay);
  for (size_t i = s.first; i < s.last; ++i) {
    const float n = noise.Noise();
    float h = n - low1.Run(n);
    // Filtering the already high-passed signal a second time steepens the slope and leaves less of
    // the low noise.
    h = h - low2.Run(h);
    out.Add(i, h * env.Next() * 0.5f * gain, pan);
  }
}

void Crash(StereoBuffer& out, double time, float gain, Rng& noise) {
  const Span s = SpanOf(out, time, 2.5);
  OnePole lowL, lowR, soft;
  lowL.Set(4000.0);
  lowR.Set(4000.0);
  soft.Set(11000.0);
  Decay env(0.7);
  for (size_t i = s.first; i < s.last; ++i) {
    const double t = (i - s.first) * kDt;
    const float e = env.Next() * std::min(1.f, static_cast<float>(t / 0.004)) * gain;
    // Separate noise for each side makes the crash sound wide; one shared value would place it in
    // the middle.
    const float a = noise.Noise(), b = noise.Noise();
    out.left[i] += soft.Run(a - lowL.Run(a)) * e * 0.35f;
    out.right[i] += (b - lowR.Run(b)) * e * 0.3f;
  }
}

void Bass(StereoBuffer& out, double time, double seconds, double midi, float gain) {
  const double release = 0.04;
  const Span s = SpanOf(out, time, seconds + release);
  const Pan centre(0.f);
  const double hz = MidiToHz(midi);
  Saw saw;
  Sine sub(hz);
  OnePole f1, f2;
  Decay level(0.2), filter(0.09);
  for (size_t i = s.first; i < s.last; ++i) {
    const size_t k = i - s.first;
    const double t = k * kDt;
    // Advanced on every sample although it is read only at control steps; moving it inside the
    // `if` would make the decay 32 times slower.
    const float f = filter.Next();
    if (k % kControlEvery == 0) {
      f1.Set(180.0 + 900.0 * f);
      // Copying the coefficient keeps both stages at the same cutoff without a second exp().
      f2.a = f1.a;
    }
    const float env = HoldEnvelope(t, seconds, 0.004, release) * (0.7f + 0.3f * level.Next());
    const float v = f2.Run(f1.Run(saw.Next(hz))) * 0.8f + sub.Next() * 0.6f;
    out.Add(i, v * env * gain, centre);
  }
}

void Pad(StereoBuffer& out, StereoBuffer* send, double time, double seconds, double midi,
         float gain, float brightness) {
  const double release = 0.35;
  const Span s = SpanOf(out, time, seconds + release);
  Saw a, b;
  // Different start phases keep the two saws from beginning in step, which would sound like a
  // single centred one.
  a.phase = 0.13;
  b.phase = 0.61;
  OnePole fa1, fa2, fb1, fb2;
  for (OnePole* f : {&fa1, &fa2, &fb1, &fb2}) f->Set(700.0 + 1600.0 * brightness);
  // The sides are 0.14 semitones apart, about 3.6 Hz at 440 Hz, which gives a slow movement
  // between left and right.
  const double hzA = MidiToHz(midi + 0.07), hzB = MidiToHz(midi - 0.07);
  for (size_t i = s.first; i < s.last; ++i) {
    const double t = (i - s.first) * kDt;
    const float env = HoldEnvelope(t, seconds, 0.09, release) * gain;
    const float l = fa2.Run(fa1.Run(a.Next(hzA))) * env;
    const float r = fb2.Run(fb1.Run(b.Next(hzB))) * env;
    out.left[i] += l;
    out.right[i] += r;
    if (send) {
      // Written without the bounds check of Add, so `send` must be at least as long as `out`; the
      // span is clipped to `out` only.
      send->left[i] += l;
      send->right[i] += r;
    }
  }
}

void Keys(StereoBuffer& out, StereoBuffer* send, double time, double seconds, double midi,
          float gain, float pan) {
  const double release = 0.12;
  const Span s = SpanOf(out, time, seconds + release);
  const Pan p(pan);
  const double w = 2.0 * kPi * MidiToHz(midi) * kDt;
  Sine modulator(MidiToHz(midi));
  Decay index(0.22), level(1.1);
  for (size_t i = s.first; i < s.last; ++i) {
    const size_t k = i - s.first;
    const double t = k * kDt;
    const float env = HoldEnvelope(t, seconds, 0.003, release) * level.Next();
    // Phase modulation by a sine of the same pitch. The depth falls from 1.55 towards 0.25, so the
    // strike is bright and the held note mellows.
    const float v = static_cast<float>(std::sin(w * k + (0.25 + 1.3 * index.Next()) * modulator.Next())) * env * gain;
    out.Add(i, v, p);
    if (send) send->Add(i, v, p);
  }
}

void Pluck(StereoBuffer& out, StereoBuffer* send, double time, double seconds, double midi,
           float gain, float pan) {
  const double release = 0.05;
  const Span s = SpanOf(out, time, seconds + release);
  const Pan p(pan);
  const double hz = MidiToHz(midi);
  Square sq;
  OnePole f;
  Decay level(0.16), filter(0.05);
  for (size_t i = s.first; i < s.last; ++i) {
    const size_t k = i - s.first;
    const float fe = filter.Next();
    // The cutoff closes from 3600 Hz towards 600 Hz, and since k counts from the note's start, the
    // filter is set on its first sample.
    if (k % kControlEvery == 0) f.Set(600.0 + 3000.0 * fe);
    const float env = HoldEnvelope(k * kDt, seconds, 0.002, release) * level.Next();
    const float v = f.Run(sq.Next(hz)) * env * gain;
    out.Add(i, v, p);
    if (send) send->Add(i, v, p);
  }
}

namespace {

// Centre frequencies of three resonances and the loudness of each, matched by index. The row order
// of the table below is the meaning of the `vowel` argument.
struct Vowel {
  std::array<double, 3> hz;
  std::array<float, 3> gain;
};
// a, o, e, u, i
constexpr std::array<Vowel, 5> kVowelTable = {{
    {{730, 1090, 2440}, {1.0f, 0.55f, 0.22f}},
    {{570, 840, 2410}, {1.0f, 0.5f, 0.15f}},
    {{530, 1850, 2480}, {1.0f, 0.45f, 0.25f}},
    {{340, 870, 2240}, {1.0f, 0.35f, 0.12f}},
    {{300, 2290, 3010}, {1.0f, 0.35f, 0.2f}},
}};

// Pitch at `t` seconds into a sung note: a short glide from the previous note, then vibrato
// that grows in once the note has settled.
double SungPitch(double t, double midi, double fromMidi, double glide, double depth, double rate) {
  double pitch = midi;
  // A half cosine starts and ends the glide with no slope: from 60 to 64 it passes 62 halfway
  // through. A glide of 0 skips this line, so `fromMidi` is then not used and nothing divides by
  // zero.
  if (t < glide) pitch = fromMidi + (midi - fromMidi) * (0.5 - 0.5 * std::cos(kPi * t / glide));
  // `depth` is in semitones; the vibrato is absent until 0.18 s and reaches full depth at 0.48 s.
  return pitch + depth * std::clamp((t - 0.18) / 0.3, 0.0, 1.0) * std::sin(2.0 * kPi * rate * t);
}

}  // namespace

// Short enough that a note is heard to start at its time, and not a click.
constexpr double kVoiceAttack = 0.008;

void Voice(StereoBuffer& out, StereoBuffer* send, double time, double seconds, double midi,
           double fromMidi, int vowel, float gain, const VoiceTone& tone, Rng& noise) {
  const double release = 0.09;
  const Span s = SpanOf(out, time, seconds + release);
  const Pan pan(tone.pan);
  const Vowel& v = kVowelTable[static_cast<size_t>(std::clamp(vowel, 0, 4))];
  std::array<BandPass, 3> formants;
  for (size_t k = 0; k < 3; ++k) {
    const double hz = v.hz[k] * tone.formantScale;
    // Dividing the centre by a bandwidth in Hz gives q, so the bands stay 70, 110 and 150 Hz wide
    // whatever the vowel or formantScale. For 730 Hz, q is about 10.4.
    formants[k].Set(hz, hz / (70.0 + 40.0 * k));
  }
  Saw saw;
  OnePole body, breathFilter;
  body.Set(400.0);
  breathFilter.Set(3000.0);
  const double glide = fromMidi >= 0 ? 0.045 : 0.0;
  double hz = MidiToHz(midi);
  for (size_t i = s.first; i < s.last; ++i) {
    const size_t k = i - s.first;
    const double t = k * kDt;
    // Only the frequency changes here; the saw keeps its own phase, so pitch updates cause no jump
    // in the waveform.
    if (k % kControlEvery == 0) hz = MidiToHz(SungPitch(t, midi, fromMidi, glide, 0.28, 5.3));
    const float src = saw.Next(hz);
    const float breath = breathFilter.Run(noise.Noise()) * tone.breath;
    float y = 0;
    // Breath noise goes through the same formants as the saw, so it takes on the colour of the
    // vowel.
    for (size_t f = 0; f < 3; ++f) y += formants[f].Run(src + breath) * v.gain[f];
    // A little of the saw below about 400 Hz bypasses the formants, which would otherwise leave
    // low notes thin.
    y += body.Run(src) * 0.18f;
    const float env = HoldEnvelope(t, seconds, kVoiceAttack, release) *
                      static_cast<float>(1.0 - 0.15 * std::min(1.0, t / 2.0));
    const float value = y * env * gain;
    out.Add(i, value, pan);
    if (send) send->Add(i, value, pan);
  }
}

void Lead(StereoBuffer& out, StereoBuffer* send, double time, double seconds, double midi,
          double fromMidi, float gain, float pan) {
  const double release = 0.07;
  const Span s = SpanOf(out, time, seconds + release);
  const Pan p(pan);
  const double glide = fromMidi >= 0 ? 0.03 : 0.0;
  Square sq;
  OnePole f1, f2;
  Decay filter(0.12);
  double hz = MidiToHz(midi);
  for (size_t i = s.first; i < s.last; ++i) {
    const size_t k = i - s.first;
    const double t = k * kDt;
    const float fe = filter.Next();
    if (k % kControlEvery == 0) {
      // Shares the pitch curve of Voice, with a shorter glide and a shallower, slightly faster
      // vibrato.
      hz = MidiToHz(SungPitch(t, midi, fromMidi, glide, 0.18, 5.8));
      f1.Set(1400.0 + 2200.0 * fe);
      f2.a = f1.a;
    }
    const float env = HoldEnvelope(t, seconds, 0.006, release);
    const float value = f2.Run(f1.Run(sq.Next(hz))) * env * gain;
    out.Add(i, value, p);
    if (send) send->Add(i, value, p);
  }
}

void Thud(StereoBuffer& out, double time, double seconds, double hz, float buzz, float gain) {
  const Span s = SpanOf(out, time, seconds);
  const Pan centre(0.f);
  double phase = 0;
  Square sq;
  OnePole f1, f2;
  Decay sweep(0.025), body(0.07), buzzLevel(0.045), filter(0.04);
  for (size_t i = s.first; i < s.last; ++i) {
    const size_t k = i - s.first;
    const double t = k * kDt;
    const double pitch = hz * (1.0 + 0.8 * sweep.Next());
    phase += 2.0 * kPi * pitch * kDt;
    if (k % kControlEvery == 0) {
      f1.Set(250.0 + 700.0 * filter.Next());
      f2.a = f1.a;
    } else {
      // Keeps the filter envelope moving on samples without an update, so it advances exactly once
      // per sample.
      filter.Next();
    }
    const float attack = std::min(1.f, static_cast<float>(t / 0.003));
    // The fade lies inside `seconds` rather than after it, reaching zero where the span ends.
    // Below 0.03 s the hold time is negative and the sound simply starts partway down the fade.
    const float tail = HoldEnvelope(t, seconds - 0.03, 0.0, 0.03);
    const float b = f2.Run(f1.Run(sq.Next(pitch * 1.01))) * buzzLevel.Next() * buzz;
    const float v = static_cast<float>(std::sin(phase)) * body.Next() + b;
    out.Add(i, SoftClip(1.3f * v) * attack * tail * gain, centre);
  }
}

namespace {

// Delay line with feedback: a sample comes back n frames later and then repeats, quieter each
// time. `store` low-passes the feedback, so high tones die away sooner. n must be above 0, since
// Run reads buf[pos] first.
struct Comb {
  std::vector<float> buf;
  size_t pos = 0;
  float store = 0;
  explicit Comb(size_t n) : buf(n, 0.f) {}
  float Run(float x, float feedback, float damp) {
    const float y = buf[pos];
    store = y * (1 - damp) + store * damp;
    buf[pos] = x + store * feedback;
    if (++pos == buf.size()) pos = 0;
    return y;
  }
};

// Thickens the echoes: a single 1 comes out as -1 at once, then 1 after n frames, 0.5 after 2n,
// and so on by halves.
struct AllPass {
  std::vector<float> buf;
  size_t pos = 0;
  explicit AllPass(size_t n) : buf(n, 0.f) {}
  float Run(float x) {
    const float b = buf[pos];
    buf[pos] = x + b * 0.5f;
    if (++pos == buf.size()) pos = 0;
    return b - x;
  }
};

struct ReverbChannel {
  std::vector<Comb> combs;
  std::vector<AllPass> passes;
  explicit ReverbChannel(size_t spread) {
    for (size_t n : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}) combs.emplace_back(n + spread);
    for (size_t n : {556, 441, 341, 225}) passes.emplace_back(n + spread);
  }
  float Run(float x) {
    float y = 0;
    // The combs run side by side on the same input and are summed; the all-passes then run one
    // after another on that sum.
    for (auto& c : combs) y += c.Run(x, 0.8f, 0.35f);
    for (auto& p : passes) y = p.Run(y);
    return y;
  }
};

}  // namespace

void Reverb(const StereoBuffer& send, StereoBuffer& out, float wet) {
  // The right side's delays are 23 frames longer, so the same mono input gives different echoes on
  // each side and the reverb spreads out.
  ReverbChannel l(0), r(23);
  const size_t n = std::min(send.Frames(), out.Frames());
  // For a steady input each comb settles at 1 / (1 - 0.8) = 5 times its level, 40 times for all
  // eight.
  const float g = wet * 0.06f;  // the eight combs add up loudly
  // Stops with the shorter buffer, so the tail rings out only as far as both have frames; silence
  // at the end of `send` leaves room for it.
  for (size_t i = 0; i < n; ++i) {
    const float x = (send.left[i] + send.right[i]) * 0.5f;
    out.left[i] += l.Run(x) * g;
    out.right[i] += r.Run(x) * g;
  }
}

}  // namespace contentgen
