#pragma once
// Decoded audio: interleaved float PCM at a fixed sample rate. A clip never changes once made,
// so the mixer thread and the main thread can share it without locks; it lives as long as the
// last shared pointer to it (a source that plays it holds one).
#include <cstdint>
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

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    int64_t frames() const { return frames_; }
    // Exact length: frames / sampleRate.
    double lengthSeconds() const { return static_cast<double>(frames_) / sampleRate_; }
    float length() const { return static_cast<float>(lengthSeconds()); }
    const std::vector<float>& samples() const { return samples_; }

    static constexpr int kMaxChannels = 8;
    static constexpr int kMinSampleRate = 8000;
    static constexpr int kMaxSampleRate = 192000;

private:
    AudioClip() = default;
    std::string name_;
    std::vector<float> samples_;
    int channels_ = 0;
    int sampleRate_ = 0;
    int64_t frames_ = 0;
};

// Linear resampling of interleaved PCM; the output holds round(frames × to / from) frames.
std::vector<float> ResampleLinear(const std::vector<float>& interleaved, int channels, int from,
                                  int to);

}  // namespace eng
