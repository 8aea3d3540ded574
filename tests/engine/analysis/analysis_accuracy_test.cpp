// The analysis finds what a player hears: on synthesized songs with known attacks (clicks,
// plucks and drum-like hits over a sustained pad, at two tempos) nearly every attack gets an
// onset within 20 ms, nearly no onset is spurious, and the tempo is within 2 %. Read in one
// pass, a file gives exactly the onsets and beats of its whole mono mix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/analysis/audio_analysis.h"
#include "engine/audio/audio_decode.h"
#include "support/audio_file.h"
#include "support/scratch_folder.h"

namespace {

// The synthesized songs are made at this rate while the tests ask for a 48000 clip, so the clip's
// rate differs from the one the song was made at.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

enum class Hit { Click, Pluck, Drum };

// The samples are mono at kRate. The attacks are start times in seconds, in rising order because
// bars and offsets only move forward.
struct Song {
    std::vector<float> samples;
    std::vector<double> attacks;
};

// Mixes one sound into the song by adding, so a pluck can ring on under later hits and the chord.
// The sample function gets the time since the sound's own start, not the song's: a sound at 2.0 s
// starts at index 88200 with t = 0. Whatever runs past the end of the song is cut off.
void Add(std::vector<float>& out, double at, double seconds, auto&& sample) {
    const auto first = static_cast<size_t>(at * kRate);
    const auto count = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < count && first + i < out.size(); ++i)
        out[first + i] += static_cast<float>(sample(static_cast<double>(i) / kRate));
}

// Bars of four beats: a drum on the first beat, plucks and clicks on the others and on two
// off-beats, over a chord that holds the whole song.
Song Synthesize(double bpm, double seconds, unsigned seed) {
    Song s;
    s.samples.assign(static_cast<size_t>(seconds * kRate), 0.0f);
    // Each voice fades in over 1.5 s and the first bar comes at 2.0 s, so the pad is steady before
    // the first attack and its own start is no sharp hit missing from the attack list.
    for (double hz : {220.0, 277.18, 329.63})
        Add(s.samples, 0.0, seconds, [&](double t) {
            return 0.06 * std::min(1.0, t / 1.5) * std::sin(2 * kPi * hz * t);
        });
    // One generator feeds all the noise in call order, so the same seed repeats the same song, and
    // adding or moving a noisy hit changes the noise of those after it.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    const double beat = 60.0 / bpm;
    int n = 0;
    // A bar is added only if it ends more than a second before the song does. At 120 bpm and 30 s
    // a bar lasts 2 s, so bars start at 2, 4, ... 26: 13 bars with 78 attacks.
    for (double bar = 2.0; bar + 4 * beat < seconds - 1.0; bar += 4 * beat) {
        const double times[] = {0, beat, 1.5 * beat, 2 * beat, 3 * beat, 3.5 * beat};
        for (double offset : times) {
            const double at = bar + offset;
            // The drum leaves n alone, so only the other five hits of a bar alternate. Five is
            // odd, so a bar that starts click, pluck is followed by one that starts pluck, click,
            // and each position in the bar gets both kinds.
            const Hit kind = offset == 0 ? Hit::Drum : (n++ % 2 ? Hit::Pluck : Hit::Click);
            // n has already been raised here for a click or pluck, so plucks see n = 2, 4, 6, 8,
            // 10 and play 2, 4, 1, 3 and 0 semitones above 330 Hz before the pattern repeats.
            const double hz = 330.0 * std::pow(2.0, (n % 5) / 12.0);
            switch (kind) {
                case Hit::Click:
                    Add(s.samples, at, 0.02, [&](double t) { return 0.5 * noise(rng) * std::exp(-t / 0.001); });
                    break;
                case Hit::Pluck:
                    // A 1 ms rise keeps the start free of a jump between two samples, and after
                    // 1.5 s the decay has reached exp(-12.5), so cutting the sound there makes no
                    // new attack.
                    Add(s.samples, at, 1.5, [&](double t) {
                        return 0.35 * std::min(1.0, t / 0.001) * std::exp(-t / 0.12) *
                               (std::sin(2 * kPi * hz * t) + 0.4 * std::sin(4 * kPi * hz * t));
                    });
                    break;
                case Hit::Drum:
                    Add(s.samples, at, 1.5, [&](double t) {
                        // The phase is the integral of a falling pitch, 50 + 100 * exp(-t / 0.03)
                        // Hz: 150 Hz at the start, about 87 Hz after 30 ms, then settling at 50.
                        // Putting that falling pitch straight into sin(2 * pi * f * t) would give
                        // a different sweep.
                        const double body = std::sin(2 * kPi * (50 * t + 100 * 0.03 * (1 - std::exp(-t / 0.03))));
                        return 0.6 * std::min(1.0, t / 0.001) *
                               (body * std::exp(-t / 0.12) + 0.4 * noise(rng) * std::exp(-t / 0.03));
                    });
                    break;
            }
            s.attacks.push_back(at);
        }
    }
    return s;
}

struct Case {
    double bpm;
    unsigned seed;
};

class AnalysisAccuracyTest : public testing::TestWithParam<Case> {};

TEST_P(AnalysisAccuracyTest, FindsTheAttacksAndTheTempoOfASynthesizedSong) {
    const Case c = GetParam();
    const Song song = Synthesize(c.bpm, 40.0, c.seed);
    test_support::ScratchFolder folder;
    const auto path = folder / "song.wav";
    ASSERT_TRUE(test_support::WriteAudioFile(path, song.samples, 1, kRate));

    const eng::AudioAnalysisResult r = eng::AnalyzeAudioFile(path, 48000);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(r.clip);
    EXPECT_EQ(r.clip->sampleRate(), 48000);
    const auto& onsets = r.rhythm->onsets();

    // The scan reads the whole list, so it doesn't depend on order. An empty list gives 1e9, which
    // counts as no match.
    auto nearest = [](const std::vector<double>& sorted, double t) {
        double best = 1e9;
        for (double v : sorted) best = std::min(best, std::fabs(v - t));
        return best;
    };
    std::vector<double> found;
    for (const auto& o : onsets) found.push_back(o.time);
    // One onset can't stand for two attacks: the closest attacks are half a beat apart, 0.227 s at
    // 132 bpm, far more than the 40 ms window.
    int heard = 0;
    for (double a : song.attacks)
        if (nearest(found, a) <= 0.020) ++heard;
    // Two onsets close to the same attack both count as true, so a double detection is not
    // spurious here.
    int spurious = 0;
    for (double t : found)
        if (nearest(song.attacks, t) > 0.020) ++spurious;
    const auto attacks = static_cast<double>(song.attacks.size());
    // At 96 bpm the 40 s song has 14 bars and 84 attacks, so at least 80 must be found.
    EXPECT_GE(heard, 0.95 * attacks) << heard << " of " << attacks << " attacks found";
    EXPECT_LE(spurious, 0.05 * static_cast<double>(found.size()))
        << spurious << " of " << found.size() << " onsets are no attack";

    const auto tempo = r.rhythm->FirstBeatTempo();
    // Printed before the tempo is asserted, so the counts show even when there is no tempo.
    std::printf("%d of %zu attacks found, %d of %zu onsets spurious, tempo %.2f\n", heard,
                song.attacks.size(), spurious, found.size(), tempo ? *tempo : 0.0f);
    ASSERT_TRUE(tempo);
    // At 96 bpm this accepts 94.08 to 97.92, so a tempo of half or double the true one fails.
    EXPECT_NEAR(*tempo, c.bpm, 0.02 * c.bpm);
    EXPECT_GT(r.rhythm->beats().size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Tempos, AnalysisAccuracyTest,
                         testing::Values(Case{96.0, 1}, Case{132.0, 2}),
                         [](const auto& info) {
                             // The cast drops the decimals, as a test name can't hold a point. Two
                             // tempos with the same whole part would get the same name.
                             return std::to_string(static_cast<int>(info.param.bpm)) + "bpm";
                         });

// A click every half second for 30 s, written at the rates players' files come in: the same
// onsets (within 2) and the same beats at each, as they last the same time.
TEST(AnalysisRates, TheSameMusicGivesTheSameOnsetsAndBeatsAtAnyRate) {
    // The zeros stay when writing or analysing fails, so a failure shows up in the checks on the
    // counts.
    struct Found {
        size_t onsets = 0, beats = 0;
        float tempo = 0;
    };
    auto analyse = [](int rate) {
        std::vector<float> pcm(static_cast<size_t>(30 * rate), 0.0f);
        const auto click = static_cast<size_t>(rate / 100);  // 10 ms
        // The clicks fall at 0.5, 1.0, ... 29.5 s, which makes 59 at each rate. Their samples
        // alternate in sign while fading from 0.6 to nothing.
        for (size_t at = static_cast<size_t>(rate / 2); at + click < pcm.size(); at += static_cast<size_t>(rate / 2))
            for (size_t k = 0; k < click; ++k)
                pcm[at + k] = (k % 2 ? 0.6f : -0.6f) * (1.0f - static_cast<float>(k) / static_cast<float>(click));
        test_support::ScratchFolder folder;
        const auto path = folder / "clicks.wav";
        Found f;
        if (!test_support::WriteAudioFile(path, pcm, 1, rate)) return f;
        const eng::AudioAnalysisResult r = eng::AnalyzeAudioFile(path, 48000);
        if (!r.ok) return f;
        f.onsets = r.rhythm->onsets().size();
        f.beats = r.rhythm->beats().size();
        f.tempo = r.rhythm->FirstBeatTempo().value_or(0.0f);
        return f;
    };
    const Found at44 = analyse(44100);
    ASSERT_GT(at44.onsets, 50u);
    for (int rate : {8000, 16000, 22050, 48000}) {
        SCOPED_TRACE(rate);
        const Found f = analyse(rate);
        EXPECT_NEAR(static_cast<double>(f.onsets), static_cast<double>(at44.onsets), 2.0);
        EXPECT_NEAR(static_cast<double>(f.beats), static_cast<double>(at44.beats), 2.0);
        EXPECT_NEAR(f.tempo, at44.tempo, 0.02f * at44.tempo);
    }
}

// The file is read and analysed a chunk at a time and its clip streamed from it: the same
// onsets and beats as analysing the whole mix at once, and the clip of a whole decode.
TEST(AnalysisInOnePass, GivesTheOnsetsAndBeatsOfTheWholeMixAndAClipStreamedFromTheFile) {
    const Song song = Synthesize(120.0, 30.0, 3);
    std::vector<float> stereo;
    // The right channel is half the left, so the mono mix is 0.75 of the song and taking just one
    // channel would give another level.
    for (float x : song.samples) stereo.insert(stereo.end(), {x, 0.5f * x});
    // At 44100 the 48000 clip needs resampling, at 48000 it does not.
    for (int rate : {44100, 48000}) {
        SCOPED_TRACE(rate);
        test_support::ScratchFolder folder;
        const auto path = folder / "song.wav";
        ASSERT_TRUE(test_support::WriteAudioFile(path, eng::ResampleLinear(stereo, 2, kRate, rate), 2, rate));
        const eng::AudioAnalysisResult r = eng::AnalyzeAudioFile(path, 48000);
        ASSERT_TRUE(r.ok) << r.error;

        // Decoded at the file's own rate, so the mix below has the samples of the file with no
        // resampling in between.
        const eng::AudioDecodeResult whole = eng::DecodeAudioFile(path, rate);
        ASSERT_TRUE(whole.ok());
        std::vector<float> mono;
        for (size_t i = 0; i + 1 < whole.clip->samples().size(); i += 2)
            mono.push_back((whole.clip->samples()[i] + whole.clip->samples()[i + 1]) / 2.0f);
        const eng::RhythmAnalysis all = eng::AnalyzeMono(mono, rate);
        // Keeps the comparisons below from passing on two empty lists.
        ASSERT_GT(all.onsets().size(), 40u);
        // The sizes must match before the loop, which indexes both lists with one counter.
        ASSERT_EQ(r.rhythm->onsets().size(), all.onsets().size());
        for (size_t i = 0; i < all.onsets().size(); ++i) {
            EXPECT_EQ(r.rhythm->onsets()[i].time, all.onsets()[i].time) << i;
            EXPECT_EQ(r.rhythm->onsets()[i].strength, all.onsets()[i].strength) << i;
        }
        ASSERT_EQ(r.rhythm->beats().size(), all.beats().size());
        for (size_t i = 0; i < all.beats().size(); ++i) EXPECT_EQ(r.rhythm->beats()[i].time, all.beats()[i].time) << i;
        EXPECT_EQ(r.rhythm->seconds(), all.seconds());

        ASSERT_TRUE(r.clip->streamed());
        EXPECT_EQ(r.clip->sampleRate(), 48000);
        EXPECT_EQ(r.clip->frames(), eng::DecodeAudioFile(path, 48000).clip->frames());
    }
}

}  // namespace
