/*
 * Finds out whether a song's chart and audio are on the device and turns the answers into one
 * outcome. PlaySong takes its look-ups from a SongFileChecks object, whose default methods lead
 * back to the functions here. It runs from the checks to at most one callback within a single
 * call.
 */
#include "audio/song_availability.h"

#include "catalogue/song_unlocks.h"
#include "engine/platform/loading_overlay.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"

namespace {

const char* Flag(bool b) { return b ? "True" : "False"; }

}  // namespace

bool hasSongData(const Song& song, DifficultMode difficulty, const ChartSource& source) {
    // Both names are tested before the built-in shortcut, so even a built-in id is refused when
    // its file name is unsafe.
    if (!eng::IsSafeName(song.id) || !eng::IsSafeName(song.GetFileName())) return false;
    if (IsBuiltinSong(song.id)) return true;
    const std::string name = ChartFileName(song.GetFileName(), difficulty);
    return source.DataFile("/" + name + ".json").has_value() || source.BuiltIn("Level/" + name, nullptr).has_value();
}

bool hasSongData(const Song& song, DifficultMode difficulty) {
    return hasSongData(song, difficulty, GameChartSource());
}

bool HasSongAudioFile(const Song& song) {
    const std::string name = song.GetInstFileName();
    return eng::IsSafeName(name) && eng::FileExists(eng::DataFolder() / "MusicData" / (name + ".mp3"));
}

bool SongFileChecks::AudioInPackage(const Song& song) const {
    const std::string name = song.GetInstFileName();
    return eng::IsSafeName(name) && eng::ResolveResource("MusicData/" + name + ".mp3").has_value();
}

SongReadiness PlaySong(const Song& song, DifficultMode difficulty, const std::function<void()>& onReady,
                       const std::function<void(const std::string&)>& onFailed,
                       const SongFileChecks& checks) {
    // A song whose own hasSongData flag is false counts as chart-ready without a look-up.
    const bool chartReady = !song.hasSongData || checks.Chart(song, difficulty);
    // Likewise, an IsOnline song skips both audio look-ups, here and in the package.
    bool audioReady = song.IsOnline || checks.AudioInDataFolder(song);
    eng::LogInfo(std::string("isSongDataReady :: ") + Flag(chartReady) +
                 " -- isSongAudioReady :: " + Flag(audioReady));
    eng::LoadingOverlay* overlay = eng::CurrentLoadingOverlay();
    if (overlay) overlay->StartLoading();
    if (!audioReady) {
        audioReady = checks.AudioInPackage(song);
        if (!audioReady)
            eng::LogError("www :: error :: no audio MusicData/" + song.GetInstFileName() + ".mp3 for " + song.id);
    }
    // The overlay is looked up again: whatever ran above may have replaced it.
    if (eng::LoadingOverlay* now = eng::CurrentLoadingOverlay()) now->EndLoading();
    if (chartReady && audioReady) {
        if (onReady) onReady();
        return SongReadiness::Ready;
    }
    // With both missing, the chart is the one reported; the missing audio then shows only in the
    // log line above.
    const SongReadiness outcome = chartReady ? SongReadiness::MissingAudio : SongReadiness::MissingChart;
    const std::string why = outcome == SongReadiness::MissingChart
                                ? "The chart of \"" + song.id + "\" is not on this device"
                                : "The audio of \"" + song.id + "\" is not on this device";
    eng::LogError(why);
    // Either callback may be empty, so the return value is the dependable answer.
    if (onFailed) onFailed(why);
    return outcome;
}
