/*
 * Turns a recipe and its score into audio: an instrumental track and, for vocal songs, a separate
 * voice track. The style picks drum, bass and chord patterns, laid down bar by bar on a grid of 16
 * steps; the singers follow in one pass over the score's notes. Chords and singers also feed send
 * buffers, which the reverb uses once everything is in. Times are counted from the first bar, and
 * the silence in front is added at the very end.
 */
#include "arranger.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/game_constants.h"

namespace contentgen {
namespace {

constexpr double kTailSeconds = 2.0;

enum class BassKind { Root8, Octave, Offbeat, Long, Funk };
enum class ChordKind { Pad, Stabs, Keys, Arp, Strum };

// Drum rows have one character per sixteenth: 'X' accent, 'x' hit, 'o' ghost, 'O' open hat.
struct Style {
  // Each row must be 16 characters long: Drums reads positions 0 to 15 of all three.
  const char* name;
  const char* kick;
  const char* snare;
  const char* hat;
  BassKind bass;
  ChordKind chords;
  float brightness;
};

// The first row is the fallback for unknown names. In "dance" the kick falls on steps 0, 4, 8 and
// 12 and an open hat on 2, 6, 10 and 14.
constexpr std::array<Style, 10> kStyles = {{
    {"pop", "X.......x.x.....", "....X.......X...", "x.x.x.x.x.x.x.x.", BassKind::Root8, ChordKind::Pad, 0.5f},
    {"rock", "X.....x.x.......", "....X.......X...", "x.x.x.x.x.x.x.x.", BassKind::Root8, ChordKind::Strum, 0.6f},
    {"dance", "X...x...X...x...", "....X.......X...", "..O...O...O...O.", BassKind::Offbeat, ChordKind::Stabs, 0.7f},
    {"funk", "X..x......x..x..", "....X..o.o..X..o", "xoxoxoxoxoxoxoxo", BassKind::Funk, ChordKind::Stabs, 0.6f},
    {"ballad", "X.......x.......", "........X.......", "x.x.x.x.x.x.x.x.", BassKind::Long, ChordKind::Keys, 0.35f},
    {"latin", "X...x...X...x...", "...x..x....x..x.", "x.x.x.x.x.x.x.x.", BassKind::Root8, ChordKind::Stabs, 0.55f},
    {"reggae", "........X.......", "........X.......", "x.x.x.x.x.x.x.x.", BassKind::Long, ChordKind::Stabs, 0.45f},
    {"chip", "X.......X.......", "....X.......X...", "xxxxxxxxxxxxxxxx", BassKind::Octave, ChordKind::Arp, 0.8f},
    {"electro", "X.....x...X.....", "....X.......X...", "x.x.x.x.x.x.x.x.", BassKind::Octave, ChordKind::Pad, 0.7f},
    {"folk", "X.......x.......", "....x.......x...", "x..x..x.x..x..x.", BassKind::Long, ChordKind::Strum, 0.4f},
}};

const Style& FindStyle(const std::string& name) {
  for (const auto& s : kStyles)
    if (name == s.name) return s;
  return kStyles[0];
}

float HitGain(char c) {
  switch (c) {
    case 'X': return 1.f;
    case 'x': case 'O': return 0.75f;
    case 'o': return 0.3f;
    default: return 0.f;
  }
}

int SemitoneOfDegree(const Recipe& r, int degree) {
  // Rounds down, also below zero, so the index stays in 0..6. Degree 9 gives octave 1 and index 2;
  // degree -1 gives (1 + 6) / 7 = 1, so octave -1 and index 6, where plain division would give
  // index -1.
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  return r.scale[static_cast<size_t>(degree - octave * 7)] + 12 * octave;
}

// Lowest note of the opponent's register; the player sings an octave higher.
int RegisterBase(const Recipe& r) { return 48 + r.keyPitchClass - (r.keyPitchClass >= 10 ? 12 : 0); }

std::array<int, 3> ChordNotes(const Recipe& r, int root) {
  std::array<int, 3> notes{};
  // Stacks every second scale degree on the root. In C major, root 0 has the pitch classes 0, 4
  // and 7, which fold to 60, 64 and 55 and sort to 55, 60, 64; ChordPart pans and staggers by that
  // order.
  for (int k = 0; k < 3; ++k) {
    const int pc = (r.keyPitchClass + SemitoneOfDegree(r, root + 2 * k)) % 12;
    notes[static_cast<size_t>(k)] = 54 + ((pc - 54) % 12 + 12) % 12;  // close voicing in 54..65
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

int BassNote(const Recipe& r, int root) {
  const int pc = (r.keyPitchClass + SemitoneOfDegree(r, root)) % 12;
  return 33 + ((pc - 33) % 12 + 12) % 12;  // 33..44
}

struct Context {
  const Recipe& r;
  const Style& style;
  double step;  // seconds per sixteenth
  double bar;
  SongAudio& audio;
  StereoBuffer& instSend;
  Rng noise;
};

void Drums(Context& c, int barIndex, bool intro, bool fill) {
  const double t0 = barIndex * c.bar;
  for (int s = 0; s < 16; ++s) {
    const double t = t0 + s * c.step;
    const bool lastBeat = s >= 12;
    if (float g = HitGain(c.style.hat[s]); g > 0)
      HiHat(c.audio.instrumental, t, 0.13f * g * (intro ? 0.8f : 1.f), c.style.hat[s] == 'O', c.noise);
    if (intro && barIndex == 0) continue;  // the first bar is hats alone
    if (float g = HitGain(c.style.kick[s]); g > 0) Kick(c.audio.instrumental, t, 0.85f * g);
    if (fill && lastBeat) {
      // Below 0.105 s a step (above about 143 beats a minute) only steps 12 and 14 are struck.
      // Otherwise all four are, with the gain climbing from 0.22 on step 12 to 0.46 on step 15.
      const bool fast = c.step < 0.105;
      if (!fast || s % 2 == 0)
        Snare(c.audio.instrumental, t, 0.22f + 0.08f * (s - 12), c.noise);
      continue;
    }
    if (intro) continue;
    if (float g = HitGain(c.style.snare[s]); g > 0) Snare(c.audio.instrumental, t, 0.5f * g, c.noise);
  }
}

void BassLine(Context& c, int barIndex, int root, bool last) {
  const double t0 = barIndex * c.bar;
  const int n = BassNote(c.r, root);
  // The folded fifth can land under the root and is then raised: a root of 44 has its fifth at 39,
  // so 51 is played.
  const int fifth = BassNote(c.r, root + 4) < n ? BassNote(c.r, root + 4) + 12 : BassNote(c.r, root + 4);
  auto note = [&](int step, double steps, int midi, float gain) {
    Bass(c.audio.instrumental, t0 + step * c.step, steps * c.step * 0.9, midi, 0.34f * gain);
  };
  if (last) {
    note(0, 14, n, 1.f);
    return;
  }
  switch (c.style.bass) {
    case BassKind::Root8:
      for (int s = 0; s < 16; s += 2) note(s, 2, n, s % 4 == 0 ? 1.f : 0.75f);
      break;
    case BassKind::Octave:
      for (int s = 0; s < 16; s += 2) note(s, 2, s % 4 == 0 ? n : n + 12, s % 4 == 0 ? 1.f : 0.7f);
      break;
    case BassKind::Offbeat:
      note(0, 2, n, 1.f);
      for (int s = 2; s < 16; s += 4) note(s, 2, n, 0.85f);
      break;
    case BassKind::Long:
      note(0, 12, n, 1.f);
      note(12, 4, fifth, 0.8f);
      break;
    case BassKind::Funk: {
      // An 'o' plays an octave up and softer: here on steps 6 and 13, with plain notes on 0, 3, 8
      // and 10.
      static const char kRow[] = "x..x..o.x.x..o..";
      for (int s = 0; s < 16; ++s)
        if (kRow[s] != '.') note(s, 1.6, kRow[s] == 'o' ? n + 12 : n, kRow[s] == 'o' ? 0.7f : 1.f);
      break;
    }
  }
}

void ChordPart(Context& c, int barIndex, int root, bool last) {
  const double t0 = barIndex * c.bar;
  const auto notes = ChordNotes(c.r, root);
  StereoBuffer& out = c.audio.instrumental;
  // The last bar holds the pad alone, whatever the style. Under another chord part the pad drops
  // from 0.05 to 0.022, so that it stays in the background.
  const bool padOnly = c.style.chords == ChordKind::Pad || last;
  for (int midi : notes)
    Pad(out, &c.instSend, t0, last ? c.bar * 0.9 : c.bar, midi, padOnly ? 0.05f : 0.022f, c.style.brightness);
  if (padOnly) return;
  switch (c.style.chords) {
    case ChordKind::Stabs:
      for (int s = 2; s < 16; s += 4)
        for (size_t k = 0; k < 3; ++k)
          Keys(out, &c.instSend, t0 + s * c.step, std::min(0.14, c.step * 1.6), notes[k] + 12, 0.05f,
               -0.3f + 0.3f * k);
      break;
    case ChordKind::Keys:
      for (int s : {0, 8})
        for (size_t k = 0; k < 3; ++k)
          Keys(out, &c.instSend, t0 + s * c.step + 0.008 * k, c.step * 7.5, notes[k], 0.065f, -0.2f + 0.2f * k);
      break;
    case ChordKind::Strum:
      for (int s = 0; s < 16; s += 4)
        for (size_t k = 0; k < 3; ++k)
          Keys(out, &c.instSend, t0 + s * c.step + 0.012 * k, c.step * 3.6, notes[k], s == 0 ? 0.06f : 0.045f,
               -0.35f + 0.35f * k);
      break;
    case ChordKind::Arp: {
      static const int kOrder[] = {0, 1, 2, 1};
      // Quick songs get eighths instead of sixteenths. The order runs on i, the count of plucks:
      // taken from s, steps of 2 would never reach the middle note.
      const int every = c.step >= 0.105 ? 1 : 2;
      for (int s = 0, i = 0; s < 16; s += every, ++i) {
        const int k = kOrder[i % 4];
        Pluck(out, &c.instSend, t0 + s * c.step, c.step * every * 0.8, notes[static_cast<size_t>(k)] + 12,
              0.05f, i % 2 == 0 ? -0.4f : 0.4f);
      }
      break;
    }
    case ChordKind::Pad: break;
  }
}

void Singers(const Recipe& r, const Score& score, SongAudio& audio, StereoBuffer& instSend,
             StereoBuffer& voiceSend) {
  Rng noise = Rng::Derive(r.seed, 3);
  const int base = RegisterBase(r);
  const VoiceTone tones[2] = {{1.0f, -0.25f, 0.02f}, {1.13f, 0.25f, 0.03f}};
  double lastEnd[2] = {-1, -1};
  int lastMidi[2] = {-1, -1};
  for (const SungNote& n : score.notes) {
    const int side = n.side == Side::Player ? 1 : 0;
    const double t = n.onset * score.stepSeconds;
    const double held = SungSeconds(n, score.stepSeconds);
    const int midi = base + 12 * side + SemitoneOfDegree(r, n.degree);
    // The last pitch is handed on only when this singer's gap is under 0.1 s: a note ending at
    // 2.00 links to one at 2.05, but one at 2.20 gets -1. This needs each side's notes in time
    // order.
    const int from = (lastMidi[side] >= 0 && t - lastEnd[side] < 0.1) ? lastMidi[side] : -1;
    if (r.vocal) {
      Voice(audio.voice, &voiceSend, t, held, midi, from, n.vowel, 0.75f, tones[side], noise);
      if (n.harmony >= 0) {
        const int h = base + 12 * side + SemitoneOfDegree(r, n.harmony);
        Voice(audio.voice, &voiceSend, t, held, h, -1, n.vowel, 0.42f, tones[side], noise);
      }
    } else {
      Lead(audio.instrumental, &instSend, t, held, midi, from, 0.15f, side ? 0.2f : -0.2f);
      if (n.harmony >= 0)
        Lead(audio.instrumental, &instSend, t, held, base + 12 * side + SemitoneOfDegree(r, n.harmony), -1,
             0.09f, side ? 0.2f : -0.2f);
    }
    lastEnd[side] = t + held;
    lastMidi[side] = midi;
  }
}

// Play puts a note on the judge line DTPMUSIC + DTCDEF after the song clock has reached the
// note's chart time; the whole song starts that much into its audio, so every sound is heard
// as its note crosses the line (and the beats fall where the song clock counts them).
double SoundLead() {
  return static_cast<double>(GameConstants::DTPMUSIC) + static_cast<double>(GameConstants::DTCDEF);
}

void Delay(StereoBuffer& b, size_t frames) {
  // A song without vocals keeps its empty voice track, instead of getting one of pure silence.
  if (b.Frames() == 0) return;
  b.left.insert(b.left.begin(), frames, 0.f);
  b.right.insert(b.right.begin(), frames, 0.f);
}

// Four beats a bar plus the tail: 40 bars at 0.5 s a beat give 82 s.
double BodySeconds(const Recipe& r) { return r.TotalBars() * r.SecondsPerBeat() * 4 + kTailSeconds; }

void FadeOut(StereoBuffer& b, double seconds) {
  // The gain is 0 on the very last frame and rises backwards. A buffer shorter than the fade is
  // faded whole, and an empty one skips the loop and its division.
  const size_t n = std::min(b.Frames(), static_cast<size_t>(seconds * kSampleRate));
  for (size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    b.left[b.Frames() - 1 - i] *= g;
    b.right[b.Frames() - 1 - i] *= g;
  }
}

}  // namespace

// The match is exact, case included. Unknown names have to be caught here, as FindStyle gives the
// first style for them without a sign.
bool IsKnownStyle(const std::string& style) {
  return std::any_of(kStyles.begin(), kStyles.end(), [&](const Style& s) { return style == s.name; });
}

double SongSeconds(const Recipe& r) { return SoundLead() + BodySeconds(r); }

SongAudio Render(const Recipe& r, const Score& score) {
  // Sized from the recipe, while the loop below runs over the score's bars: the two bar counts
  // must agree, and the score needs a chord for each bar.
  const size_t frames = static_cast<size_t>(std::ceil(BodySeconds(r) * kSampleRate));
  SongAudio audio{StereoBuffer(frames), StereoBuffer(r.vocal ? frames : 0)};
  StereoBuffer instSend(frames), voiceSend(r.vocal ? frames : 0);
  Context c{r, FindStyle(r.style), score.stepSeconds, score.stepSeconds * 16, audio, instSend,
            Rng::Derive(r.seed, 2)};

  const int outroStart = r.introBars + r.turns * r.turnBars;
  for (int bar = 0; bar < score.totalBars; ++bar) {
    const bool intro = bar < r.introBars;
    const bool last = bar == score.totalBars - 1;
    const int root = score.chords[static_cast<size_t>(bar)];
    const int sinceIntro = bar - r.introBars;
    // With a 4-bar intro the crashes fall on bars 4, 12, 20 and so on up to the outro, and once
    // more on the last bar.
    if ((bar >= r.introBars && sinceIntro % 8 == 0 && bar < outroStart) || last)
      Crash(audio.instrumental, bar * c.bar, 0.5f, c.noise);
    if (last) {
      Kick(audio.instrumental, bar * c.bar, 0.9f);
    } else {
      // With a 4-bar intro, bar 3 gets a fill at any energy; bars 7, 11, 15 and so on get one only
      // from 0.35 up.
      const bool fill = bar + 1 == r.introBars || (r.energy >= 0.35 && (bar + 1 - r.introBars) % 4 == 0);
      Drums(c, bar, intro, fill && bar + 1 < score.totalBars);
    }
    if (!intro || bar > 0 || r.introBars == 1) BassLine(c, bar, root, last);
    ChordPart(c, bar, root, last);
  }
  Singers(r, score, audio, instSend, voiceSend);
  // Only now are the sends complete. The fades come after the reverb so that its tail fades as
  // well, and the silence goes in last, by the same count on both tracks to keep them aligned.
  Reverb(instSend, audio.instrumental, 0.25f);
  if (r.vocal) {
    Reverb(voiceSend, audio.voice, 0.4f);
    FadeOut(audio.voice, 0.8);
  }
  FadeOut(audio.instrumental, 0.8);
  const auto lead = static_cast<size_t>(std::lround(SoundLead() * kSampleRate));
  Delay(audio.instrumental, lead);
  Delay(audio.voice, lead);
  return audio;
}

}  // namespace contentgen
