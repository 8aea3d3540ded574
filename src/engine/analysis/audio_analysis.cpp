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
#include "engine/audio/audio_sniff.h"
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

// Onsets and beats of mono PCM at kAnalysisRate, fed a piece at a time: it holds one hop of
// samples, whatever the clip's length.
class RhythmTracker {
public:
    RhythmTracker()
        : onset_{new_aubio_onset("hfc", kOnsetWindow, kOnsetHop, kAnalysisRate)},
          tempo_{new_aubio_tempo("default", kTempoWindow, kTempoHop, kAnalysisRate)},
          onsetIn_{new_fvec(kOnsetHop)}, onsetOut_{new_fvec(1)}, tempoIn_{new_fvec(kTempoHop)},
          tempoOut_{new_fvec(1)} {
        ok_ = onset_.p && tempo_.p && onsetIn_.p && onsetOut_.p && tempoIn_.p && tempoOut_.p;
        if (!ok_) return;
        // Onsets closer than 50 ms are one attack to a player's ear; the threshold keeps a
        // sustained sound from passing for a series of attacks.
        aubio_onset_set_minioi_ms(onset_.p, 50.0f);
        aubio_onset_set_threshold(onset_.p, 0.3f);
    }

    void Feed(const float* mono, size_t n) {
        samples_ += n;
        if (!ok_) return;
        while (n > 0) {
            const size_t take = std::min<size_t>(n, kOnsetHop - pending_);
            std::copy_n(mono, take, onsetIn_.p->data + pending_);
            pending_ += take;
            mono += take;
            n -= take;
            if (pending_ == kOnsetHop) Hop(false);
        }
    }

    RhythmAnalysis Finish() {
        const float seconds = static_cast<float>(samples_) / static_cast<float>(kAnalysisRate);
        if (!ok_) return RhythmAnalysis({}, {}, seconds);
        // The last hop, short or not, gives the tempo tracker what it holds.
        if (pending_ > 0) Hop(true);
        else if (hops_ > 0 && (hops_ - 1) % kHopsPerTempoHop != kHopsPerTempoHop - 1) TempoStep();
        for (size_t i = 0; i < onsets_.size(); ++i) {
            const float end = i + 1 < onsets_.size() ? onsets_[i + 1].time : std::max(seconds, onsets_[i].time);
            onsets_[i].time = std::max(0.0f, onsets_[i].time);
            onsets_[i].length = std::max(0.0f, end - onsets_[i].time);
        }
        SetBeatTempos(beats_, aubio_tempo_get_bpm(tempo_.p));
        return RhythmAnalysis(std::move(onsets_), std::move(beats_), seconds);
    }

private:
    void Hop(bool last) {
        std::fill(onsetIn_.p->data + pending_, onsetIn_.p->data + kOnsetHop, 0.0f);
        pending_ = 0;
        aubio_onset_do(onset_.p, onsetIn_.p, onsetOut_.p);
        if (onsetOut_.p->data[0] != 0.0f)
            onsets_.push_back({aubio_onset_get_last_s(onset_.p), 0.0f, aubio_onset_get_descriptor(onset_.p)});
        const size_t h = hops_++;
        std::copy_n(onsetIn_.p->data, kOnsetHop, tempoIn_.p->data + (h % kHopsPerTempoHop) * kOnsetHop);
        if (h % kHopsPerTempoHop == kHopsPerTempoHop - 1 || last) TempoStep();
    }

    void TempoStep() {
        aubio_tempo_do(tempo_.p, tempoIn_.p, tempoOut_.p);
        if (tempoOut_.p->data[0] != 0.0f) beats_.push_back({aubio_tempo_get_last_s(tempo_.p), 0.0f});
        std::fill(tempoIn_.p->data, tempoIn_.p->data + kTempoHop, 0.0f);
    }

    AubioOnset onset_;
    AubioTempo tempo_;
    AubioVec onsetIn_, onsetOut_, tempoIn_, tempoOut_;
    bool ok_ = false;
    size_t pending_ = 0;  // samples of the hop being filled
    size_t hops_ = 0;
    size_t samples_ = 0;
    std::vector<Onset> onsets_;
    std::vector<Beat> beats_;
};

// Mono PCM at any rate into the tracker, through the resampler to the analysis rate.
class MonoAnalysis {
public:
    explicit MonoAnalysis(int sampleRate) : toAnalysisRate_(1, sampleRate, kAnalysisRate) {}
    void Feed(const float* mono, int64_t n) {
        atRate_.clear();
        toAnalysisRate_.Push(mono, n, atRate_);
        tracker_.Feed(atRate_.data(), atRate_.size());
    }
    RhythmAnalysis Finish() {
        atRate_.clear();
        toAnalysisRate_.Finish(atRate_);
        tracker_.Feed(atRate_.data(), atRate_.size());
        return tracker_.Finish();
    }

private:
    StreamResampler toAnalysisRate_;
    RhythmTracker tracker_;
    std::vector<float> atRate_;
};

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
    if (sampleRate <= 0) return RhythmAnalysis({}, {}, 0.0f);
    MonoAnalysis analysis(sampleRate);
    constexpr size_t kPiece = 1 << 16;
    for (size_t at = 0; at < mono.size(); at += kPiece) {
        analysis.Feed(mono.data() + at, static_cast<int64_t>(std::min(kPiece, mono.size() - at)));
        if (progress) progress->store(static_cast<float>(at) / static_cast<float>(mono.size()));
    }
    RhythmAnalysis r = analysis.Finish();
    if (progress) progress->store(1.0f);
    return r;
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
    SNDFILE* f = MayBeAudio(path) ? sf_open(path.string().c_str(), SFM_READ, &info) : nullptr;
    // The library's own text here speaks of missing files and pipes, which this is not.
    if (!f) return fail(std::string("not an audio file that can be read: ") + kNotAudioText);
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

    // One pass: each chunk is mixed to mono and analysed as it is read. The clip to play is
    // then streamed from the file, so no PCM of the whole file is ever held.
    const auto channels = static_cast<size_t>(info.channels);
    constexpr sf_count_t kChunk = 16384;
    std::vector<float> chunk(static_cast<size_t>(kChunk) * channels);
    std::vector<float> mono(static_cast<size_t>(kChunk));
    MonoAnalysis analysis(info.samplerate);
    sf_count_t total = 0;
    for (;;) {
        const sf_count_t got = sf_readf_float(f, chunk.data(), kChunk);
        if (got <= 0) break;
        total += got;
        if (total > maxFrames) return fail(tooLong);
        for (size_t i = 0; i < static_cast<size_t>(got); ++i) {
            float sum = 0.0f;
            for (size_t c = 0; c < channels; ++c) sum += chunk[i * channels + c];
            mono[i] = sum / static_cast<float>(channels);
        }
        analysis.Feed(mono.data(), got);
        if (progress && info.frames > 0)
            progress->store(static_cast<float>(std::min<double>(0.99, double(total) / double(info.frames))));
    }
    if (sf_error(f) != SF_ERR_NO_ERROR) return fail(std::string("damaged audio data (") + sf_strerror(f) + ")");
    if (total == 0) return fail("holds no audio");
    if (info.frames > 0 && total < info.frames - info.frames / 100)
        return fail("truncated: its header promises " + Seconds(double(info.frames) / info.samplerate) +
                    ", its data holds " + Seconds(double(total) / info.samplerate));
    r.rhythm = std::make_shared<const RhythmAnalysis>(analysis.Finish());

    const int target = targetSampleRate > 0 ? targetSampleRate : Audio().sampleRate();
    const int rate = target >= AudioClip::kMinSampleRate && target <= AudioClip::kMaxSampleRate ? target : info.samplerate;
    std::error_code absoluteError;
    fs::path file = fs::absolute(path, absoluteError);
    if (absoluteError) file = path;
    r.clip = AudioClip::FromFile(path.stem().string(), std::move(file), info.channels, info.samplerate, total, rate);
    if (!r.clip) {
        r.rhythm.reset();
        return fail("cannot be played");
    }
    if (progress) progress->store(1.0f);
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
