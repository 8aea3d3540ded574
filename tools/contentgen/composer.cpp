/*
 * Turns a recipe into a score and then into playable charts. The chords of all bars are laid out
 * first, because each pitch is chosen against the chord under it. Turns then come either from
 * random rhythm cells, where one call and its answer share a rhythm, or from hand-written
 * patterns; both paths end in the same step that builds the sung notes. Charts are picked from the
 * finished score without further random draws, so the difficulties are thinnings of one melody.
 * Random draws happen in a fixed order, and adding or moving one changes the songs that existing
 * seeds give.
 */
#include "composer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "rng.h"

namespace contentgen {
namespace {

constexpr int kStepsPerBeat = 4;
constexpr int kStepsPerBar = 16;
constexpr int kTopDegree = 7;  // the octave above the tonic; lanes cover degrees 0..7
constexpr int kVowels = 5;

// A rhythm cell covers whole beats; its events are (offset, duration) in steps.
struct Cell {
  std::vector<std::pair<int, int>> events;
  int beats;
  bool sixteenths;
  double weight;
};

// Energy moves weight from rests and long notes to short ones: at 0.5 a rest weighs 0.175, two
// eighths 0.85 and a half note 0.275. The quarter keeps weight 1.0 at any energy.
std::vector<Cell> Cells(double energy, bool sixteenthsAllowed) {
  const double e = energy;
  std::vector<Cell> cells = {
      {{}, 1, false, 0.25 * (1 - e) + 0.05},                              // rest
      {{{0, 4}}, 1, false, 1.0},                                          // quarter
      {{{0, 2}, {2, 2}}, 1, false, 0.4 + 0.9 * e},                        // two eighths
      {{{2, 2}}, 1, false, 0.12 + 0.1 * e},                               // offbeat eighth
      {{{0, 6}, {6, 2}}, 2, false, 0.35},                                 // dotted quarter, eighth
      {{{0, 8}}, 2, false, 0.35 * (1 - e) + 0.1},                         // half
      {{{0, 3}, {3, 1}}, 1, true, 0.25 * e},                              // dotted eighth, sixteenth
      {{{0, 1}, {1, 1}, {2, 2}}, 1, true, 0.3 * e},                       // two sixteenths, eighth
      {{{0, 2}, {2, 1}, {3, 1}}, 1, true, 0.3 * e},                       // eighth, two sixteenths
      {{{0, 1}, {1, 1}, {2, 1}, {3, 1}}, 1, true, 0.22 * e},              // four sixteenths
  };
  if (!sixteenthsAllowed)
    for (auto& c : cells)
      if (c.sixteenths) c.weight = 0;
  return cells;
}

// Over a bar of 16 steps: step 0 gives 4, step 8 gives 3, steps 4 and 12 give 2, other even steps
// 1 and odd steps 0. The order of the tests matters, as each later one also matches the earlier
// positions.
int MetricWeight(int step) {
  const int pos = step % kStepsPerBar;
  if (pos == 0) return 4;
  if (pos % 8 == 0) return 3;
  if (pos % 4 == 0) return 2;
  if (pos % 2 == 0) return 1;
  return 0;
}

// True for the root, third and fifth of the triad in any octave. The second modulo brings negative
// differences back into range: degree 1 over root 4 gives -3, then 4, which is the fifth.
bool IsChordTone(int degree, int chordRoot) {
  const int d = ((degree - chordRoot) % 7 + 7) % 7;
  return d == 0 || d == 2 || d == 4;
}

struct PhraseNote {
  int onset;  // steps from the start of the turn
  int duration;
  bool cadence;  // ends a sub-phrase: sung long, lands on a chord tone
};

// Rhythm of one turn. The turn ends with a rest long enough that the other singer's first
// note never follows this one's last note within half a second.
std::vector<PhraseNote> ComposeRhythm(const Recipe& r, Rng& rng) {
  // With half a second per beat and four bars, the rest takes ceil(1.2) = 2 of 16 beats, so
  // singing ends at beat 14. The spans are [0, 8) and [8, 14), with cadences at beats 6 and 12,
  // each two beats long.
  const double spb = r.SecondsPerBeat();
  const int beats = r.turnBars * 4;
  const int restBeats = std::max(1, static_cast<int>(std::ceil(0.6 / spb)));
  const int end = beats - restBeats;
  const int finalBeats = spb < 0.45 ? 3 : 2;
  // A sixteenth shorter than 0.105 seconds is ruled out, so fast songs get no sixteenth cells.
  const bool sixteenths = spb / kStepsPerBeat >= 0.105;
  const auto cells = Cells(r.energy, sixteenths);

  // Sub-phrases of two bars each, the last one shortened by the closing rest.
  std::vector<std::pair<int, int>> spans;  // [start, end) in beats
  for (int b = 0; b < end; b += 8) spans.push_back({b, std::min(b + 8, end)});

  std::vector<PhraseNote> out;
  for (size_t s = 0; s < spans.size(); ++s) {
    const auto [from, to] = spans[s];
    const int cadenceBeats = (s + 1 == spans.size()) ? finalBeats : 2;
    const int cadenceAt = std::max(from + 1, to - cadenceBeats);
    int b = from;
    while (b < cadenceAt) {
      std::vector<double> w;
      for (const auto& c : cells) {
        // A cell may not run into the cadence, and a sub-phrase may not open with a rest or an
        // offbeat. The quarter cell passes both tests at every beat, so there is always a cell
        // with weight to pick.
        bool fits = b + c.beats <= cadenceAt;
        bool opening = (b == from) && (c.events.empty() || c.events[0].first != 0);
        w.push_back(fits && !opening ? c.weight : 0.0);
      }
      const Cell& c = cells[rng.Pick(w)];
      for (auto [off, dur] : c.events)
        out.push_back({b * kStepsPerBeat + off, dur, false});
      b += c.beats;
    }
    out.push_back({cadenceAt * kStepsPerBeat, (to - cadenceAt) * kStepsPerBeat, true});
  }
  return out;
}

// Steps to a neighbouring degree are favoured at 3.0; a repeated degree gets 0.35 and wide leaps
// least, with intervals beyond 7 sharing the last entry.
double IntervalWeight(int interval) {
  static const double kWeights[] = {0.35, 3.0, 2.5, 1.2, 0.7, 0.3, 0.15, 0.15};
  return kWeights[std::min(std::abs(interval), 7)];
}

// Each degree's weight is its interval weight times its fit to the chord. For a cadence from
// degree 4 over root 0, degree 7 gets 1.2 * 3 = 3.6, degree 2 gets 2.5, degree 0 gets 2.1, degree
// 4 about 0.19 and the rest zero.
int NextDegree(int previous, int chordRoot, bool strong, bool cadence, Rng& rng) {
  std::vector<double> w(kTopDegree + 1);
  for (int d = 0; d <= kTopDegree; ++d) {
    double v = IntervalWeight(d - previous);
    const bool chordTone = IsChordTone(d, chordRoot);
    if (cadence) v *= chordTone ? (((d - chordRoot) % 7 + 7) % 7 == 0 ? 3.0 : 1.0) : 0.0;
    else if (strong) v *= chordTone ? 4.0 : 0.25;
    else v *= chordTone ? 1.5 : 1.0;
    // Makes runs in one lane rarer, so the melody moves across the lanes.
    if (LaneOfDegree(d) == LaneOfDegree(previous)) v *= 0.55;
    w[static_cast<size_t>(d)] = v;
  }
  return static_cast<int>(rng.Pick(w));
}

// Chord tones only, the nearer the middle of the range the likelier: over root 0, degree 4 weighs
// 0.67, degree 2 weighs 0.4, and degrees 0 and 7 weigh 0.22.
int FirstDegree(int chordRoot, Rng& rng) {
  std::vector<double> w(kTopDegree + 1);
  for (int d = 0; d <= kTopDegree; ++d)
    w[static_cast<size_t>(d)] = IsChordTone(d, chordRoot) ? 1.0 / (1.0 + std::abs(d - 3.5)) : 0.0;
  return static_cast<int>(rng.Pick(w));
}

// Takes the first chord tone within range, trying the nearest offsets first. Two degrees are
// exactly one lane, so even the fallback, which ignores the chord, lands in another lane than the
// melody note.
int HarmonyDegree(int degree, int chordRoot) {
  for (int offset : {-2, 2, -4, 4, -5, 5}) {
    const int h = degree + offset;
    if (h < 0 || h > kTopDegree || LaneOfDegree(h) == LaneOfDegree(degree)) continue;
    if (IsChordTone(h, chordRoot)) return h;
  }
  return degree >= 2 ? degree - 2 : degree + 2;
}

int ChordAt(const Score& score, int step) {
  const int bar = std::clamp(step / kStepsPerBar, 0, static_cast<int>(score.chords.size()) - 1);
  return score.chords[static_cast<size_t>(bar)];
}

// Pitches for a rhythm; the first `keep` entries of `degrees` are given (an answer keeps the
// start of its call) and the rest are found from them.
void Sing(const std::vector<PhraseNote>& rhythm, int turnStart, const Score& score,
          std::vector<int>& degrees, size_t keep, Rng& rng) {
  degrees.resize(rhythm.size());
  for (size_t i = 0; i < rhythm.size(); ++i) {
    // Kept notes draw nothing from the generator; the first new note is then found from the last
    // kept one.
    if (i < keep) continue;
    const int step = turnStart + rhythm[i].onset;
    const int chord = ChordAt(score, step);
    const bool strong = MetricWeight(step) >= 3 || rhythm[i].duration >= 8;
    degrees[i] = i == 0 ? FirstDegree(chord, rng)
                        : NextDegree(degrees[i - 1], chord, strong, rhythm[i].cadence, rng);
  }
}

void AddTurn(const Recipe& r, Score& score, int turn, const std::vector<PhraseNote>& rhythm,
             const std::vector<int>& degrees, const std::vector<int>& lyric, bool harmonize,
             Rng& rng) {
  const int turnStart = (r.introBars + turn * r.turnBars) * kStepsPerBar;
  for (size_t i = 0; i < rhythm.size(); ++i) {
    SungNote n;
    n.side = turn % 2 == 0 ? Side::Opponent : Side::Player;
    n.turn = turn;
    n.onset = turnStart + rhythm[i].onset;
    n.duration = rhythm[i].duration;
    n.degree = degrees[i];
    n.weight = MetricWeight(n.onset);
    n.holdRoll = rng.Uniform();
    // The syllables wrap round when a turn has more notes than the lyric, which must not be empty.
    n.vowel = lyric[i % lyric.size()];
    const bool strong = n.onset % kStepsPerBar == 0 || n.duration >= 8;
    // Drawn for every note, even one that cannot be harmonized, so each note uses up two draws
    // whatever the harmony setting.
    const double roll = rng.Uniform();
    if (harmonize && strong && roll < r.harmony) n.harmony = HarmonyDegree(n.degree, ChordAt(score, n.onset));
    score.notes.push_back(n);
  }
}

void ComposeMelody(const Recipe& r, Score& score) {
  for (int pair = 0; pair < r.turns / 2; ++pair) {
    // Every call and answer pair derives its own generator, so the number of draws in one pair
    // does not shift the next.
    Rng rng = Rng::Derive(r.seed, 100 + static_cast<uint64_t>(pair));
    const auto rhythm = ComposeRhythm(r, rng);
    std::vector<int> lyric(6);
    for (int& v : lyric) v = rng.Below(kVowels);

    const int call = pair * 2;
    std::vector<int> callDegrees;
    Sing(rhythm, (r.introBars + call * r.turnBars) * kStepsPerBar, score, callDegrees, 0, rng);
    // The answer repeats the call's rhythm and first half, then finds its own way home.
    std::vector<int> answerDegrees = callDegrees;
    Sing(rhythm, (r.introBars + (call + 1) * r.turnBars) * kStepsPerBar, score, answerDegrees,
         rhythm.size() / 2, rng);
    // Both turns take the same lyric, so the answer repeats the call's vowels as well as its
    // rhythm.
    AddTurn(r, score, call, rhythm, callDegrees, lyric, true, rng);
    AddTurn(r, score, call + 1, rhythm, answerDegrees, lyric, true, rng);
  }
}

// Hand-written turns: a lane digit per eighth note; the pitch is the chord tone in that lane.
void ComposeFromPatterns(const Recipe& r, Score& score) {
  Rng rng = Rng::Derive(r.seed, 7);
  for (int turn = 0; turn < r.turns; ++turn) {
    // There must be a pattern for each turn; the index is not checked.
    const std::string& p = r.patterns[static_cast<size_t>(turn)];
    const int turnStart = (r.introBars + turn * r.turnBars) * kStepsPerBar;
    std::vector<PhraseNote> rhythm;
    std::vector<int> degrees;
    for (size_t i = 0; i < p.size(); ++i) {
      // Anything but a lane digit starts no note. In "0--2" the first note begins at step 0 and
      // lasts 6 steps, and the second begins at step 6.
      if (p[i] < '0' || p[i] > '3') continue;
      size_t len = 1;
      while (i + len < p.size() && p[i + len] == '-') ++len;
      const int lane = p[i] - '0';
      const int onset = static_cast<int>(i) * 2;
      const int chord = ChordAt(score, turnStart + onset);
      // A lane holds two degrees, and the upper one is taken only when it alone fits the chord.
      // Over root 0, lane 3 sings degree 7 rather than 6, while lane 1 stays on degree 2.
      const int degree = IsChordTone(lane * 2 + 1, chord) && !IsChordTone(lane * 2, chord)
                             ? lane * 2 + 1
                             : lane * 2;
      rhythm.push_back({onset, static_cast<int>(len) * 2, false});
      degrees.push_back(degree);
    }
    AddTurn(r, score, turn, rhythm, degrees, {0, 3, 0, 1}, false, rng);
  }
}

}  // namespace

// A small gap separates the note from the next one: half a step, but at most 0.06 seconds. Four
// steps of 0.125 seconds are sung for 0.44 seconds.
double SungSeconds(const SungNote& note, double stepSeconds) {
  return note.duration * stepSeconds - std::min(0.5 * stepSeconds, 0.06);
}

Score Compose(const Recipe& r) {
  Score score;
  score.totalBars = r.TotalBars();
  score.stepSeconds = r.SecondsPerBeat() / kStepsPerBeat;
  const int outroStart = r.introBars + r.turns * r.turnBars;
  for (int bar = 0; bar < score.totalBars; ++bar) {
    // The progression, which must not be empty, repeats from the first bar of the intro. A song
    // with an outro ends on the tonic whatever the progression says there.
    const int chord = bar >= outroStart && bar == score.totalBars - 1
                          ? 0
                          : r.progression[static_cast<size_t>(bar) % r.progression.size()];
    score.chords.push_back(chord);
  }
  if (r.patterns.empty()) ComposeMelody(r, score);
  else ComposeFromPatterns(r, score);
  std::stable_sort(score.notes.begin(), score.notes.end(),
                   [](const SungNote& a, const SungNote& b) { return a.onset < b.onset; });
  return score;
}

std::vector<ChartNote> PickChart(const Recipe& r, const Score& score, Difficulty difficulty) {
  // Hard's 0.1 second gap lies below the 0.105 seconds that ComposeRhythm asks of a sixteenth, so
  // runs of sixteenths stay whole there.
  constexpr double kMinGap[3] = {0.38, 0.19, 0.1};  // seconds between picked onsets
  constexpr int kMinWeight[3] = {2, 1, 0};
  // A hold must scroll at least 2.8 world units (at 8 units per second times the song's speed
  // factor) to be drawn as a long note; leave some room above that.
  const double shortestHold = std::max(0.36, 3.0 / (8.0 * r.speeds[difficulty]));
  const double step = score.stepSeconds;
  const bool handWritten = !r.patterns.empty();

  // Strong onsets first, so a weak note never pushes out the beat after it.
  std::vector<size_t> order(score.notes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return score.notes[a].weight > score.notes[b].weight;
  });
  std::set<int> picked;  // onsets in steps
  std::vector<bool> take(score.notes.size(), false);
  for (size_t i : order) {
    const SungNote& n = score.notes[i];
    if (!handWritten) {
      if (n.weight < kMinWeight[difficulty]) continue;
      // Only the nearest picked onset on each side can be too close. On easy, with beats 0.35
      // seconds apart, beats one and three go in first and then push out two and four.
      auto next = picked.lower_bound(n.onset);
      if (next != picked.end() && (*next - n.onset) * step < kMinGap[difficulty]) continue;
      if (next != picked.begin() && (n.onset - *std::prev(next)) * step < kMinGap[difficulty])
        continue;
    }
    picked.insert(n.onset);
    take[i] = true;
  }

  std::vector<ChartNote> chart;
  for (size_t i = 0; i < score.notes.size(); ++i) {
    if (!take[i]) continue;
    const SungNote& n = score.notes[i];
    const double held = SungSeconds(n, step);
    bool hold;
    if (handWritten) hold = held >= 0.7;
    else if (difficulty == kHard) hold = n.duration >= 6 || (n.duration >= 4 && n.holdRoll < 0.3);
    else if (difficulty == kNormal) hold = n.duration >= 8;
    else hold = false;
    // Whatever the rules above say, a hold too short to be drawn becomes a tap. At speed factor 1
    // the limit is 0.375 seconds; at 2 it is 0.36.
    hold = hold && held >= shortestHold;

    ChartNote c;
    c.time = std::round(n.onset * step * 1000.0) / 1000.0;
    c.length = hold ? std::round(held * 1000.0) / 1000.0 : 0.0;
    c.lane = LaneOfDegree(n.degree);
    c.side = n.side;
    c.turn = n.turn;
    chart.push_back(c);
    if (difficulty == kHard && n.harmony >= 0) {
      c.lane = LaneOfDegree(n.harmony);
      // The copy keeps the exact time of the melody note, which BuildChart needs, since it groups
      // notes by equal time.
      chart.push_back(c);
    }
  }
  // BuildChart walks the notes turn by turn and relies on this time order.
  std::stable_sort(chart.begin(), chart.end(), [](const ChartNote& a, const ChartNote& b) {
    return a.time != b.time ? a.time < b.time : a.lane < b.lane;
  });
  return chart;
}

}  // namespace contentgen
