#pragma once
// Audio to play: interleaved float PCM at a fixed sample rate, either held in memory or read
// from its file as it plays (a long file of a player's own, whose PCM would not fit). A clip
// never changes once made, so the mixer thread and the main thread can share it without locks;
// it lives as long as the last shared pointer to it (a source that plays it holds one).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // A clip from PCM in memory (interleaved, `channels` samples per frame). Nothing when the
    // channel count or rate is out of range or the data is not whole frames. Non-finite
    // samples become 0 and the rest are clamped to [-1, 1].
    static AudioClipPtr FromPcm(std::string name, std::vector<float> interleaved, int channels,
                                int sampleRate);
    // A clip streamed from an audio file of `fileFrames` frames at `fileRate`, played at
    // `sampleRate`: its frames are the file's resampled as ResampleLinear would, cleaned as
    // FromPcm cleans them, read a block at a time (ClipReader). The file must stay as it was
    // measured; what can no longer be read plays as silence.
    static AudioClipPtr FromFile(std::string name, std::filesystem::path file, int channels,
                                 int fileRate, int64_t fileFrames, int sampleRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    int64_t frames() const { return frames_; }
    // Exact length: frames / sampleRate.
    double lengthSeconds() const { return static_cast<double>(frames_) / sampleRate_; }
    float length() const { return static_cast<float>(lengthSeconds()); }
    // The PCM of a clip in memory; empty for a streamed one.
    const std::vector<float>& samples() const { return samples_; }

    bool streamed() const { return !file_.empty(); }
    const std::filesystem::path& file() const { return file_; }
    int fileRate() const { return fileRate_; }
    int64_t fileFrames() const { return fileFrames_; }

    static constexpr int kMaxChannels = 8;
    static constexpr int kMinSampleRate = 8000;
    static constexpr int kMaxSampleRate = 192000;

private:
    AudioClip() = default;
    std::string name_;
    std::vector<float> samples_;
    std::filesystem::path file_;
    int channels_ = 0;
    int sampleRate_ = 0;
    int fileRate_ = 0;
    int64_t frames_ = 0;
    int64_t fileFrames_ = 0;
};

// Linear resampling of interleaved PCM; the output holds round(frames × to / from) frames.
std::vector<float> ResampleLinear(const std::vector<float>& interleaved, int channels, int from,
                                  int to);

// The same resampling fed a piece at a time, holding only the frames the next output needs:
// Push and Finish together give exactly the frames ResampleLinear gives for the whole input.
class StreamResampler {
public:
    StreamResampler(int channels, int from, int to);
    // Appends every output frame whose input frames have all arrived and that the whole input
    // is sure to have.
    void Push(const float* interleaved, int64_t frames, std::vector<float>& out);
    // The input has ended: appends the rest (frames past the last input frame hold it).
    void Finish(std::vector<float>& out);
    int64_t inputFrames() const { return inFrames_; }

private:
    void Emit(int64_t a, int64_t b, double pos, std::vector<float>& out) const;
    int ch_;
    int from_, to_;
    double step_;
    int64_t inFrames_ = 0;
    int64_t produced_ = 0;
    int64_t base_ = 0;           // input frame at window_[0]
    std::vector<float> window_;  // input frames from base_ on
};

}  // namespace eng
