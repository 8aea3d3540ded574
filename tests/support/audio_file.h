#pragma once
// Writes test audio to a file through libsndfile: interleaved samples, 16-bit WAV unless
// another libsndfile format is given.
#include <sndfile.h>

#include <filesystem>
#include <vector>

namespace test_support {

inline bool WriteAudioFile(const std::filesystem::path& path, const std::vector<float>& interleaved,
                           int channels, int sampleRate, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    const auto frames = static_cast<sf_count_t>(interleaved.size() / static_cast<size_t>(channels));
    const bool ok = sf_writef_float(f, interleaved.data(), frames) == frames;
    sf_close(f);
    return ok;
}

}  // namespace test_support
