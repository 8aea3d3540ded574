#include "engine/analysis/audio_analysis.h"

#include <aubio/aubio.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/time/jobs.h"
#include "engine/time/main_thread.h"

namespace eng {
namespace {

// The analysis runs at one rate, so its windows and hops last the same time for a file of any
// rate and the same music gives the same onsets and beats.
constexpr int kAnalysisRate = 44100;
// Onsets on 128-frame hops (about 3 ms) over 512-frame windows; beats on 512-frame hops over
// 1024-frame windows, aubio's usual tempo set-up.
constexpr uint_t kOnsetHop = 128;
constexpr uint_t kOnsetWindow = 512;
constexpr uint_t kTempoHop = 512;
constexpr uint_t kTempoWindow = 1024;
constexpr uint_t kHopsPerTempoHop = kTempoHop / kOnsetHop;
// Decoding is about this share of the whole analysis, for the progress figure.
constexpr float kDecodeShare = 0.3f;

struct AubioOnset {
    aubio_onset_t* p;
    ~AubioOnset() { if (p) del_aubio_onset(p); }
};
struct AubioTempo {
    aubio_tempo_t* p;
    ~AubioTempo() { if (p) del_aubio_tempo(p); }
};
struct AubioVec {
    fvec_t* p;
    ~AubioVec() { if (p) del_fvec(p); }
};

// The tempo of the whole clip, given to every beat: the mean of the beat gaps within 10 % of
// their median, so neither the tracker's unsettled first beats nor the hop's rounding of each
// gap sets it. With fewer than two beats, the tracker's own figure.
void SetBeatTempos(std::vector<Beat>& beats, float trackerBpm) {
    std::vector<float> gaps;
    for (size_t i = 1; i < beats.size(); ++i) gaps.push_back(beats[i].time - beats[i - 1].time);
    float bpm = trackerBpm;
    if (!gaps.empty()) {
        std::vector<float> sorted = gaps;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        const float median = sorted[sorted.size() / 2];
        double sum = 0;
        int n = 0;
        for (float g : gaps)
            if (std::fabs(g - median) <= 0.1f * median) sum += g, ++n;
        if (n > 0 && sum > 0) bpm = static_cast<float>(60.0 * n / sum);
    }
    for (Beat& b : beats) b.bpm = bpm;
}

RhythmAnalysis AnalyzeAtRate(const std::vector<float>& mono, int sampleRate,
                             std::atomic<float>* progress, float progressFrom) {
    const auto rate = static_cast<uint_t>(sampleRate);
    AubioOnset onset{new_aubio_onset("hfc", kOnsetWindow, kOnsetHop, rate)};
    AubioTempo tempo{new_aubio_tempo("default", kTempoWindow, kTempoHop, rate)};
    AubioVec onsetIn{new_fvec(kOnsetHop)}, onsetOut{new_fvec(1)};
    AubioVec tempoIn{new_fvec(kTempoHop)}, tempoOut{new_fvec(1)};
    const float seconds = sampleRate > 0 ? static_cast<float>(mono.size()) / static_cast<float>(sampleRate) : 0.0f;
    if (!onset.p || !tempo.p || !onsetIn.p || !onsetOut.p || !tempoIn.p || !tempoOut.p)
        return RhythmAnalysis({}, {}, seconds);
    // Onsets closer than 50 ms are one attack to a player's ear; the threshold keeps a
    // sustained sound from passing for a series of attacks.
    aubio_onset_set_minioi_ms(onset.p, 50.0f);
    aubio_onset_set_threshold(onset.p, 0.3f);

    std::vector<Onset> onsets;
    std::vector<Beat> beats;
    const size_t hops = (mono.size() + kOnsetHop - 1) / kOnsetHop;
    for (size_t h = 0; h < hops; ++h) {
        const size_t at = h * kOnsetHop;
        const size_t n = std::min<size_t>(kOnsetHop, mono.size() - at);
        std::copy_n(mono.begin() + static_cast<long>(at), n, onsetIn.p->data);
        std::fill(onsetIn.p->data + n, onsetIn.p->data + kOnsetHop, 0.0f);
        aubio_onset_do(onset.p, onsetIn.p, onsetOut.p);
        if (onsetOut.p->data[0] != 0.0f)
            onsets.push_back({aubio_onset_get_last_s(onset.p), 0.0f, aubio_onset_get_descriptor(onset.p)});
        std::copy_n(onsetIn.p->data, kOnsetHop, tempoIn.p->data + (h % kHopsPerTempoHop) * kOnsetHop);
        if (h % kHopsPerTempoHop == kHopsPerTempoHop - 1 || h + 1 == hops) {
            aubio_tempo_do(tempo.p, tempoIn.p, tempoOut.p);
            if (tempoOut.p->data[0] != 0.0f) beats.push_back({aubio_tempo_get_last_s(tempo.p), 0.0f});
            std::fill(tempoIn.p->data, tempoIn.p->data + kTempoHop, 0.0f);
        }
        if (progress && h % 4096 == 0)
            progress->store(progressFrom + (1.0f - progressFrom) * static_cast<float>(h) / static_cast<float>(hops));
    }
    for (size_t i = 0; i < onsets.size(); ++i) {
        const float end = i + 1 < onsets.size() ? onsets[i + 1].time : std::max(seconds, onsets[i].time);
        onsets[i].time = std::max(0.0f, onsets[i].time);
        onsets[i].length = std::max(0.0f, end - onsets[i].time);
    }
    SetBeatTempos(beats, aubio_tempo_get_bpm(tempo.p));
    if (progress) progress->store(1.0f);
    return RhythmAnalysis(std::move(onsets), std::move(beats), seconds);
}

RhythmAnalysis Analyze(const std::vector<float>& mono, int sampleRate, std::atomic<float>* progress,
                       float progressFrom) {
    if (sampleRate <= 0 || sampleRate == kAnalysisRate)
        return AnalyzeAtRate(mono, sampleRate, progress, progressFrom);
    return AnalyzeAtRate(ResampleLinear(mono, 1, sampleRate, kAnalysisRate), kAnalysisRate, progress,
                         progressFrom);
}

// libsndfile reads a file whose data chunk is cut short as a shorter file, and notes the cut
// in its log as "data : <size> (should be <what is there>)".
bool DataChunkCut(SNDFILE* f) {
    std::string log(8192, '\0');
    sf_command(f, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
    size_t at = 0;
    while (at < log.size() && log[at] != '\0') {
        const size_t end = std::min(log.find('\n', at), log.size());
        const std::string_view line(log.data() + at, end - at);
        if ((line.starts_with("data") || line.starts_with("SSND")) && line.find("(should be") != std::string_view::npos)
            return true;
        at = end + 1;
    }
    return false;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

}  // namespace

RhythmAnalysis AnalyzeMono(const std::vector<float>& mono, int sampleRate,
                           std::atomic<float>* progress) {
    return Analyze(mono, sampleRate, progress, 0.0f);
}

AudioAnalysisResult AnalyzeAudioFile(const std::filesystem::path& path, int targetSampleRate,
                                     std::atomic<float>* progress) {
    namespace fs = std::filesystem;
    AudioAnalysisResult r;
    auto fail = [&](const std::string& why) {
        r.error = path.string() + ": " + why;
        return r;
    };
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return fail("no such file");
    if (!fs::is_regular_file(status)) return fail("not a regular file");
    if (fs::file_size(path, ec) == 0 && !ec) return fail("the file is empty");

    SF_INFO info{};
    SNDFILE* f = sf_open(path.string().c_str(), SFM_READ, &info);
    // The library's own text here speaks of missing files and pipes, which this is not.
    if (!f) return fail("not an audio file that can be read: no format the game reads (MP3, Ogg, FLAC, WAV...) matches its contents");
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{f};
    if (info.samplerate < AudioClip::kMinSampleRate || info.samplerate > AudioClip::kMaxSampleRate)
        return fail("unsupported sample rate of " + std::to_string(info.samplerate) + " Hz");
    if (info.channels < 1 || info.channels > AudioClip::kMaxChannels)
        return fail("unsupported number of channels (" + std::to_string(info.channels) + ")");
    const auto maxFrames = static_cast<sf_count_t>(kMaxAnalysisSeconds * info.samplerate);
    const std::string tooLong = "longer than " + std::to_string(static_cast<int>(kMaxAnalysisSeconds / 60)) + " minutes";
    if (info.frames > maxFrames) return fail(tooLong);
    if (DataChunkCut(f)) return fail("truncated: its header promises more audio than the file holds");

    const auto channels = static_cast<size_t>(info.channels);
    std::vector<float> pcm;
    if (info.frames > 0) pcm.reserve(static_cast<size_t>(info.frames) * channels);
    constexpr sf_count_t kChunk = 16384;
    std::vector<float> chunk(static_cast<size_t>(kChunk) * channels);
    sf_count_t total = 0;
    for (;;) {
        const sf_count_t got = sf_readf_float(f, chunk.data(), kChunk);
        if (got <= 0) break;
        total += got;
        if (total > maxFrames) return fail(tooLong);
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + static_cast<long>(got * info.channels));
        if (progress && info.frames > 0)
            progress->store(kDecodeShare * static_cast<float>(std::min<double>(1.0, double(total) / double(info.frames))));
    }
    if (sf_error(f) != SF_ERR_NO_ERROR) return fail(std::string("damaged audio data (") + sf_strerror(f) + ")");
    if (total == 0) return fail("holds no audio");
    if (info.frames > 0 && total < info.frames - info.frames / 100)
        return fail("truncated: its header promises " + Seconds(double(info.frames) / info.samplerate) +
                    ", its data holds " + Seconds(double(total) / info.samplerate));

    std::vector<float> mono(static_cast<size_t>(total));
    for (size_t i = 0; i < mono.size(); ++i) {
        float sum = 0.0f;
        for (size_t c = 0; c < channels; ++c) sum += pcm[i * channels + c];
        mono[i] = sum / static_cast<float>(channels);
    }
    r.rhythm = std::make_shared<const RhythmAnalysis>(Analyze(mono, info.samplerate, progress, kDecodeShare));
    mono = {};

    const int target = targetSampleRate > 0 ? targetSampleRate : Audio().sampleRate();
    int rate = info.samplerate;
    if (target >= AudioClip::kMinSampleRate && target <= AudioClip::kMaxSampleRate && target != rate) {
        pcm = ResampleLinear(pcm, info.channels, rate, target);
        rate = target;
    }
    r.clip = AudioClip::FromPcm(path.stem().string(), std::move(pcm), info.channels, rate);
    if (!r.clip) return fail("cannot be played");
    r.ok = true;
    return r;
}

namespace {

std::atomic<uint64_t> gAnalysisEpoch{0};

}  // namespace

std::shared_ptr<AudioAnalysisOperation> AnalyzeAudioFileAsync(
    std::filesystem::path path, std::function<void(const AudioAnalysisResult&)> onDone,
    int targetSampleRate) {
    auto op = std::make_shared<AudioAnalysisOperation>();
    const int target = targetSampleRate > 0 ? targetSampleRate : Audio().sampleRate();
    const uint64_t epoch = gAnalysisEpoch.load();
    RunJob([op, progress = op->progress_, path = std::move(path),
                     onDone = std::move(onDone), target, epoch] {
        auto result = std::make_shared<AudioAnalysisResult>(AnalyzeAudioFile(path, target, progress.get()));
        if (gAnalysisEpoch.load() != epoch) return;
        PostToMainThread([op, result, onDone, epoch] {
            if (gAnalysisEpoch.load() != epoch) return;
            op->result_ = std::move(*result);
            op->done_ = true;
            if (onDone) onDone(op->result_);
        });
    });
    return op;
}

namespace detail {
void InvalidatePendingAnalyses() { gAnalysisEpoch.fetch_add(1); }
}  // namespace detail

}  // namespace eng
