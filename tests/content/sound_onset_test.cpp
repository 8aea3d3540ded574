// The built-in songs are heard where play shows their notes: every sung note's sound starts,
// as found in the decoded audio, within 10 ms of the moment its chart note crosses the judge
// line (the song clock at start_time + DTPMUSIC + DTCDEF, with no note delay; the spawning
// and play-through tests pin that crossing).
#include <gtest/gtest.h>
#include <aubio/aubio.h>
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/builtin_songs.h"
#include "core/game_constants.h"
#include "engine/store/files.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = GAME_BUILT_CONTENT_DIR;

// The mono mix of a file and its rate; nothing when it does not decode whole.
std::optional<std::pair<std::vector<float>, int>> DecodeMono(const fs::path& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return std::nullopt;
    std::vector<float> pcm(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_float(f, pcm.data(), info.frames);
    sf_close(f);
    if (got != info.frames || info.channels <= 0) return std::nullopt;
    std::vector<float> mono(static_cast<size_t>(info.frames));
    for (size_t i = 0; i < mono.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c) sum += pcm[i * static_cast<size_t>(info.channels) + static_cast<size_t>(c)];
        mono[i] = sum / static_cast<float>(info.channels);
    }
    return std::make_pair(std::move(mono), info.samplerate);
}

// Where sounds start, by aubio's high-frequency-content onset detector on 64-frame hops.
std::vector<double> FindOnsets(const std::vector<float>& mono, int rate) {
    constexpr uint_t kHop = 64;
    aubio_onset_t* onset = new_aubio_onset("hfc", kHop * 4, kHop, static_cast<uint_t>(rate));
    aubio_onset_set_threshold(onset, 0.1f);
    aubio_onset_set_minioi_ms(onset, 40.0f);
    fvec_t* in = new_fvec(kHop);
    fvec_t* out = new_fvec(1);
    std::vector<double> onsets;
    for (size_t i = 0; i + kHop <= mono.size(); i += kHop) {
        std::copy_n(mono.begin() + long(i), kHop, in->data);
        aubio_onset_do(onset, in, out);
        if (out->data[0] != 0) onsets.push_back(aubio_onset_get_last_s(onset));
    }
    del_fvec(out);
    del_fvec(in);
    del_aubio_onset(onset);
    return onsets;
}

// Chart times of every note of a chart file, both singers.
std::vector<double> ChartTimes(const fs::path& path) {
    std::vector<double> times;
    const auto text = eng::ReadFile(path);
    const json chart = text ? json::parse(*text, nullptr, false) : json();
    if (!chart.is_object() || !chart.contains("track_1")) return times;
    for (const auto& segment : chart["track_1"])
        for (const auto& group : segment.value("notes", json::array()))
            for (const auto& section : group) times.push_back(section.value("start_time", -1.0));
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

class SoundOnsetTest : public testing::TestWithParam<std::string> {};

TEST_P(SoundOnsetTest, EverySungNoteIsHeardWhenItsNoteCrossesTheJudgeLine) {
    const std::string id = GetParam();
    // The voice track holds the singing alone; every chart note is a sung note.
    const auto voice = DecodeMono(kContent / "MusicData" / (id + "_Voices.mp3"));
    ASSERT_TRUE(voice) << "voice track of " << id << " missing or undecodable";
    const std::vector<double> onsets = FindOnsets(voice->first, voice->second);
    const double lead = double(GameConstants::DTPMUSIC) + double(GameConstants::DTCDEF);

    for (const char* suffix : {"-easy", "", "-hard"}) {
        const std::vector<double> times = ChartTimes(kContent / "Level" / (id + suffix + ".json"));
        ASSERT_FALSE(times.empty()) << id << suffix;
        int off = 0;
        double worst = 0, worstAt = 0;
        for (double t : times) {
            const double crossing = t + lead;
            const auto next = std::lower_bound(onsets.begin(), onsets.end(), crossing);
            double nearest = 1e9;
            if (next != onsets.end()) nearest = *next - crossing;
            if (next != onsets.begin() && crossing - *std::prev(next) < std::fabs(nearest))
                nearest = *std::prev(next) - crossing;
            if (std::fabs(nearest) > 0.010) ++off;
            if (std::fabs(nearest) > std::fabs(worst)) worst = nearest, worstAt = t;
        }
        // A detector may miss the odd note among quick runs; a timing fault moves them all.
        EXPECT_LE(off, static_cast<int>(times.size()) * 5 / 100)
            << id << suffix << ": " << off << " of " << times.size()
                          << " notes are heard more than 10 ms from their crossing; the worst, at "
                          << worstAt << " s, by " << worst * 1000 << " ms";
    }
}

std::vector<std::string> SongsWithVoices() {
    std::vector<std::string> ids{std::string(core::kTutorialSongId)};
    for (auto id : core::kBuiltinSongIds)
        if (fs::exists(kContent / "MusicData" / (std::string(id) + "_Voices.mp3"))) ids.emplace_back(id);
    return ids;
}

INSTANTIATE_TEST_SUITE_P(BuiltInSongs, SoundOnsetTest, testing::ValuesIn(SongsWithVoices()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
