#pragma once
// Whether a song's chart and audio are on the device, and the preparation that waits for
// both before a song is played. The look-ups are the ones the chart loader and song playback
// use; a song id that is not a safe file name is never looked up.
#include <functional>
#include <string>

#include "catalogue/chart_data.h"
#include "catalogue/song.h"

// A built-in song (letter case aside), else the chart of this difficulty found where the chart
// loader looks: the data folder's copy, then the built-in chart.
bool hasSongData(const Song& song, DifficultMode difficulty, const ChartSource& source);
bool hasSongData(const Song& song, DifficultMode difficulty);
// The song's audio ("MusicData/" + its instrumental's name + ".mp3") in the data folder.
bool HasSongAudioFile(const Song& song);

// The look-ups PlaySong makes; tests substitute their own.
class SongFileChecks {
public:
    virtual ~SongFileChecks() = default;
    virtual bool Chart(const Song& song, DifficultMode difficulty) const {
        return hasSongData(song, difficulty);
    }
    virtual bool AudioInDataFolder(const Song& song) const { return HasSongAudioFile(song); }
    // The one probe of the installed package: the content folder's copy.
    virtual bool AudioInPackage(const Song& song) const;
};

enum class SongReadiness { Ready, MissingChart, MissingAudio };

// Checks the chart and the audio behind the loading overlay and probes the package once for
// missing audio. Ready: the overlay ends and onReady runs. Otherwise the overlay ends too, the
// failure is logged, and onFailed (if any) gets the reason: nothing could change by waiting.
SongReadiness PlaySong(const Song& song, DifficultMode difficulty, const std::function<void()>& onReady,
                       const std::function<void(const std::string&)>& onFailed = {},
                       const SongFileChecks& checks = SongFileChecks());
