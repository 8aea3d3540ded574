/*
 * Opens the file just long enough for libsndfile to report frames and rate: 441000 frames at 44100
 * Hz give 10.0.
 */
#include "engine/analysis/audio_file_info.h"

#include <sndfile.h>

namespace eng {

std::optional<double> AudioFileSeconds(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.string().c_str(), SFM_READ, &info);
    if (!f) return std::nullopt;
    sf_close(f);
    if (info.samplerate <= 0 || info.frames < 0) return std::nullopt;
    return static_cast<double>(info.frames) / info.samplerate;
}

}  // namespace eng
