#include "engine/audio/audio_decode.h"

#include <sndfile.h>

#include <atomic>
#include <list>
#include <mutex>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/store/files.h"
#include "engine/time/main_thread.h"

namespace eng {

AudioDecodeResult DecodeAudioFile(const std::filesystem::path& path, int targetSampleRate) {
    AudioDecodeResult r;
    if (!FileExists(path)) {
        r.status = AudioDecodeStatus::Missing;
        r.error = "no such file: " + path.string();
        return r;
    }
    SF_INFO info{};
    SNDFILE* f = sf_open(path.string().c_str(), SFM_READ, &info);
    if (!f) {
        r.error = std::string("cannot decode ") + path.string() + ": " + sf_strerror(nullptr);
        return r;
    }
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{f};
    if (info.channels < 1 || info.channels > AudioClip::kMaxChannels ||
        info.samplerate < AudioClip::kMinSampleRate || info.samplerate > AudioClip::kMaxSampleRate) {
        r.error = "unsupported audio format: " + path.string();
        return r;
    }
    const auto maxFrames = static_cast<sf_count_t>(kMaxDecodeSeconds * info.samplerate);
    if (info.frames > maxFrames) {
        r.error = "audio too long: " + path.string();
        return r;
    }
    // The header's frame count is a hint only (some mp3s have none): read to the end.
    std::vector<float> pcm;
    if (info.frames > 0) pcm.reserve(static_cast<size_t>(info.frames) * info.channels);
    constexpr sf_count_t kChunk = 16384;
    std::vector<float> chunk(static_cast<size_t>(kChunk) * info.channels);
    sf_count_t total = 0;
    for (;;) {
        const sf_count_t got = sf_readf_float(f, chunk.data(), kChunk);
        if (got <= 0) break;
        total += got;
        if (total > maxFrames) {
            r.error = "audio too long: " + path.string();
            return r;
        }
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    if (sf_error(f) != SF_ERR_NO_ERROR || total == 0) {
        r.error = std::string("cannot decode ") + path.string() + ": " +
                  (total == 0 ? "no audio data" : sf_strerror(f));
        return r;
    }
    const int target = targetSampleRate > 0 ? targetSampleRate : Audio().sampleRate();
    int rate = info.samplerate;
    if (target >= AudioClip::kMinSampleRate && target <= AudioClip::kMaxSampleRate &&
        target != rate) {
        pcm = ResampleLinear(pcm, info.channels, rate, target);
        rate = target;
    }
    r.clip = AudioClip::FromPcm(path.stem().string(), std::move(pcm), info.channels, rate);
    if (!r.clip) {
        r.error = "cannot decode " + path.string();
        return r;
    }
    r.status = AudioDecodeStatus::Ok;
    return r;
}

namespace {

std::atomic<uint64_t> gDecodeEpoch{0};

// Worker threads are joined here, never detached, so none outlives the program's statics.
struct DecodeWorkers {
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::mutex mutex;
    std::list<Worker> workers;

    void Start(std::function<void()> job) {
        std::lock_guard lock(mutex);
        for (auto it = workers.begin(); it != workers.end();) {
            if (it->finished->load()) {
                it->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
        auto finished = std::make_shared<std::atomic<bool>>(false);
        workers.push_back({std::thread([job = std::move(job), finished] {
                               job();
                               finished->store(true);
                           }),
                           finished});
    }
    void JoinAll() {
        std::list<Worker> all;
        {
            std::lock_guard lock(mutex);
            all.swap(workers);
        }
        for (auto& w : all) w.thread.join();
    }
    ~DecodeWorkers() { JoinAll(); }
};

DecodeWorkers& Workers() {
    static DecodeWorkers w;
    return w;
}

}  // namespace

std::shared_ptr<AudioDecodeOperation> DecodeAudioFileAsync(
    std::filesystem::path path, std::function<void(const AudioDecodeResult&)> onDone,
    int targetSampleRate) {
    auto op = std::make_shared<AudioDecodeOperation>();
    const int target = targetSampleRate > 0 ? targetSampleRate : Audio().sampleRate();
    const uint64_t epoch = gDecodeEpoch.load();
    Workers().Start([op, path = std::move(path), onDone = std::move(onDone), target, epoch] {
        auto result = std::make_shared<AudioDecodeResult>(DecodeAudioFile(path, target));
        if (gDecodeEpoch.load() != epoch) return;
        PostToMainThread([op, result, onDone, epoch] {
            if (gDecodeEpoch.load() != epoch) return;
            op->result_ = std::move(*result);
            op->done_ = true;
            if (onDone) onDone(op->result_);
        });
    });
    return op;
}

namespace detail {
void InvalidatePendingDecodes() { gDecodeEpoch.fetch_add(1); }
void WaitForDecodeWorkers() { Workers().JoinAll(); }
}  // namespace detail

}  // namespace eng
