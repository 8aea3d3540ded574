#include "sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "audio_file.h"
#include "rng.h"

namespace contentgen {
namespace {

constexpr float kEffectPeak = 0.55f;
constexpr float kMusicPeak = 0.6f;
constexpr float kClickPeak = 0.35f;  // clicks are sharp and come often: quieter

size_t FramesOf(double seconds) { return static_cast<size_t>(std::llround(seconds * kSampleRate)); }

// Scales to the given peak and, for a sound that ends, fades the last few milliseconds so a
// cut-off reverb tail does not click.
void Level(StereoBuffer& b, float peak, bool fadeEnd) {
  if (fadeEnd) {
    const size_t n = std::min(b.Frames(), FramesOf(0.012));
    for (size_t i = 0; i < n; ++i) {
      const float g = static_cast<float>(i) / static_cast<float>(n);
      b.left[b.Frames() - 1 - i] *= g;
      b.right[b.Frames() - 1 - i] *= g;
    }
  }
  float top = 1e-6f;
  for (size_t i = 0; i < b.Frames(); ++i) top = std::max({top, std::abs(b.left[i]), std::abs(b.right[i])});
  const float g = peak / top;
  for (float& v : b.left) v *= g;
  for (float& v : b.right) v *= g;
}

// A short effect: its dry buffer, a reverb send, and the room added at the end.
struct Effect {
  StereoBuffer out, send;
  explicit Effect(double seconds) : out(FramesOf(seconds)), send(FramesOf(seconds)) {}
  StereoBuffer Finish(float wet, float peak = kEffectPeak) {
    if (wet > 0) Reverb(send, out, wet);
    Level(out, peak, true);
    return std::move(out);
  }
};

StereoBuffer Miss(double hz, float buzz, double seconds) {
  StereoBuffer out(FramesOf(seconds));
  Thud(out, 0.0, seconds, hz, buzz, 1.f);
  Level(out, kEffectPeak, true);
  return out;
}

// A bell-like tick, lightly doubled an octave up by a soft pluck.
void Tick(Effect& e, double time, double held, int midi, float gain, float pan) {
  Keys(e.out, &e.send, time, held, midi, gain, pan);
  Pluck(e.out, &e.send, time, held * 0.6, midi + 12, gain * 0.25f, -pan);
}

StereoBuffer CountdownStep(int midi) {
  Effect e(0.35);
  Tick(e, 0.0, 0.09, midi, 1.f, 0.f);
  return e.Finish(0.2f);
}

// The last step: a quick rising chord that opens into play.
StereoBuffer CountdownGo() {
  Effect e(0.6);
  const int notes[] = {76, 79, 84};
  for (int k = 0; k < 3; ++k) Tick(e, 0.03 * k, 0.22 - 0.03 * k, notes[k], 0.8f, -0.2f + 0.2f * k);
  return e.Finish(0.3f);
}

// Notes one after another: (start, held, midi).
struct Step {
  double time, held;
  int midi;
};
template <size_t N>
StereoBuffer Blips(double seconds, const std::array<Step, N>& steps, float wet) {
  Effect e(seconds);
  for (const Step& s : steps) Tick(e, s.time, s.held, s.midi, 1.f, 0.f);
  return e.Finish(wet);
}

StereoBuffer SoftClick(double seconds, double held, int midi) {
  Effect e(seconds);
  Pluck(e.out, nullptr, 0.0, held, midi, 1.f, 0.f);
  return e.Finish(0.f, kClickPeak);
}

// A singer's voice blip while a dialogue line types: two quick plucks, the second a step
// away, so each singer chatters in a pitch of its own. The clip's length is the interval at
// which the blips repeat.
StereoBuffer VoiceBlip(double seconds, int midi, int step) {
  Effect e(seconds);
  Pluck(e.out, nullptr, 0.0, 0.035, midi, 1.f, 0.f);
  Pluck(e.out, nullptr, 0.045, 0.04, midi + step, 0.8f, 0.f);
  return e.Finish(0.f, kClickPeak);
}

// Falls through a minor arpeggio onto a low held chord.
StereoBuffer GameOverJingle() {
  Effect e(2.0);
  const int fall[] = {79, 75, 72, 67};
  for (int k = 0; k < 4; ++k) Keys(e.out, &e.send, 0.2 * k, 0.26, fall[k], 0.8f, k % 2 ? 0.2f : -0.2f);
  for (int midi : {60, 63, 67}) Keys(e.out, &e.send, 0.85, 0.7, midi, 0.45f, 0.f);
  for (int midi : {48, 55, 63}) Pad(e.out, &e.send, 0.8, 0.75, midi, 0.12f, 0.3f);
  return e.Finish(0.4f);
}

// A calm eight-bar piece in F major that loops without a seam: two passes are rendered and the
// second is kept, so its start already holds the first pass's ringing notes and reverb, just as
// it does when the clip wraps around.
StereoBuffer MenuTheme() {
  constexpr double kBeat = 0.75;  // 80 beats per minute
  constexpr double kBar = 4 * kBeat;
  constexpr int kBars = 8;
  constexpr double kLoop = kBars * kBar;
  struct Chord {
    std::array<int, 3> notes;
    int bass;
  };
  const Chord F{{57, 60, 65}, 41}, Dm{{57, 62, 65}, 38}, Bb{{58, 62, 65}, 34}, C{{55, 60, 64}, 36},
      Gm{{55, 58, 62}, 43};
  const std::array<Chord, kBars> chords = {F, Dm, Bb, C, F, Dm, Gm, C};
  struct Note {
    double beat, beats;
    int midi;
  };
  const std::array<std::vector<Note>, kBars> melody = {{
      {{0, 1.5, 81}, {1.5, 0.5, 79}, {2, 2, 77}},
      {{0, 1, 74}, {1, 1, 77}, {2, 2, 81}},
      {{0, 1.5, 82}, {1.5, 0.5, 81}, {2, 2, 77}},
      {{0, 2, 79}, {2, 1, 76}, {3, 1, 72}},
      {{0, 1.5, 81}, {1.5, 0.5, 79}, {2, 2, 84}},
      {{0, 1, 81}, {1, 1, 77}, {2, 2, 74}},
      {{0, 1, 79}, {1, 1, 82}, {2, 1, 81}, {3, 1, 79}},
      {{0, 3, 76}, {3, 1, 79}},
  }};

  const size_t loopFrames = FramesOf(kLoop);
  StereoBuffer out(2 * loopFrames), send(2 * loopFrames);
  for (int pass = 0; pass < 2; ++pass) {
    for (int bar = 0; bar < kBars; ++bar) {
      const double t0 = pass * kLoop + bar * kBar;
      const Chord& c = chords[static_cast<size_t>(bar)];
      for (int midi : c.notes) Pad(out, &send, t0, kBar, midi, 0.035f, 0.3f);
      Bass(out, t0, 2 * kBeat * 0.9, c.bass, 0.22f);
      Bass(out, t0 + 2 * kBeat, 2 * kBeat * 0.9, c.bass, 0.18f);
      static const int kArp[] = {0, 1, 2, 1};
      for (int s = 0; s < 8; ++s)
        Pluck(out, &send, t0 + s * kBeat / 2, 0.28, c.notes[static_cast<size_t>(kArp[s % 4])] + 12,
              s % 2 ? 0.022f : 0.03f, s % 2 ? 0.35f : -0.35f);
      for (const Note& n : melody[static_cast<size_t>(bar)])
        Keys(out, &send, t0 + n.beat * kBeat, n.beats * kBeat * 0.92, n.midi, 0.07f, 0.1f);
      Kick(out, t0, 0.3f);
      Kick(out, t0 + 2 * kBeat, 0.22f);
      for (int beat = 0; beat < 4; ++beat) {
        // Each hat hit draws the same noise in every pass, so the two passes match exactly.
        Rng noise = Rng::Derive(11, static_cast<uint64_t>(bar * 4 + beat));
        HiHat(out, t0 + (beat + 0.5) * kBeat, 0.05f, false, noise);
      }
    }
  }
  Reverb(send, out, 0.35f);
  StereoBuffer loop(loopFrames);
  std::copy(out.left.begin() + static_cast<std::ptrdiff_t>(loopFrames), out.left.end(), loop.left.begin());
  std::copy(out.right.begin() + static_cast<std::ptrdiff_t>(loopFrames), out.right.end(), loop.right.begin());
  Level(loop, kMusicPeak, false);
  return loop;
}

}  // namespace

std::vector<SoundClip> RenderSounds() {
  std::vector<SoundClip> clips;
  auto add = [&](std::string name, StereoBuffer audio) { clips.push_back({std::move(name), std::move(audio)}); };
  add("missnote1", Miss(96.0, 0.35f, 0.22));
  add("missnote2", Miss(84.0, 0.55f, 0.25));
  add("missnote3", Miss(74.0, 0.25f, 0.28));
  // The countdown plays these one after another, 0.5 s apart, rising towards the start.
  add("intro1", CountdownStep(72));
  add("intro2", CountdownStep(74));
  add("intro3", CountdownStep(76));
  add("intro4", CountdownStep(79));
  add("intro5", CountdownGo());
  add("confirmMenu", Blips(0.45, std::array<Step, 2>{{{0.0, 0.07, 76}, {0.07, 0.12, 83}}}, 0.25f));
  add("se_bt", Blips(0.22, std::array<Step, 1>{{{0.0, 0.04, 81}}}, 0.15f));
  add("se_bt_ok", Blips(0.35, std::array<Step, 2>{{{0.0, 0.05, 79}, {0.06, 0.1, 86}}}, 0.2f));
  add("se_bt_cancel", Blips(0.35, std::array<Step, 2>{{{0.0, 0.05, 76}, {0.06, 0.1, 69}}}, 0.2f));
  add("clickText", SoftClick(0.08, 0.015, 88));
  // Dialogue lines repeat this blip at intervals of its own length while they type.
  add("pixelText", SoftClick(0.09, 0.03, 79));
  add("voiceBf", VoiceBlip(0.12, 84, 3));
  add("voiceGf", VoiceBlip(0.12, 88, -4));
  add("voiceOp", VoiceBlip(0.15, 64, -3));
  add("voiceNova", VoiceBlip(0.13, 79, 2));
  add("voiceKip", VoiceBlip(0.13, 74, 5));
  add("voiceMara", VoiceBlip(0.14, 71, -2));
  add("voiceJuno", VoiceBlip(0.11, 86, 4));
  add("voiceRio", VoiceBlip(0.15, 67, -5));
  add("voiceLyra", VoiceBlip(0.14, 81, -3));
  add("voiceTwins", VoiceBlip(0.12, 76, 7));
  add("gameOverEnd", GameOverJingle());
  add("menuTheme", MenuTheme());
  return clips;
}

std::string WriteSounds(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot make " + folder + ": " + ec.message();
  for (const SoundClip& clip : RenderSounds()) {
    const std::string path = (std::filesystem::path(folder) / (clip.name + ".ogg")).string();
    if (auto err = WriteAudio(path, clip.audio, AudioCodec::Vorbis); !err.empty()) return err;
  }
  return "";
}

}  // namespace contentgen
