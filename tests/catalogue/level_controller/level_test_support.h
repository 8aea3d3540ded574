/*
 * Builds small song catalogues from short specs and flattens song lists back to plain ids or week
 * numbers, so a test can compare a whole list in one expectation. Order is kept in both
 * directions.
 */
#pragma once
// Small catalogues for the level catalogue's tests.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/level_rules.h"
#include "catalogue/rhythm_data.h"
#include "catalogue/song.h"

namespace level_test {

struct SongSpec {
    std::string id;
    int week;
    std::string singer = "";
    bool inBuild = true;
    std::string weekId = "";
};

inline std::shared_ptr<SongData> Catalogue(const std::vector<SongSpec>& specs) {
    auto data = std::make_shared<SongData>();
    for (const auto& s : specs) {
        auto song = std::make_shared<Song>();
        song->id = s.id;
        song->week = s.week;
        // The record is filled field by field here, so this copy of week has to be set as well.
        song->catalogueWeek = s.week;
        song->singer = s.singer;
        song->isIncludeInBuild = s.inBuild;
        song->weekId = s.weekId;
        data->listSong.push_back(song);
    }
    return data;
}

inline std::vector<std::string> Ids(const SongList& list) {
    std::vector<std::string> out;
    for (const auto& s : list) out.push_back(s ? s->id : "<null>");
    return out;
}

inline std::vector<int> Weeks(const SongList& list) {
    std::vector<int> out;
    // A null entry gives -99 instead of being skipped, so positions still match the list.
    for (const auto& s : list) out.push_back(s ? s->week : -99);
    return out;
}

// An empty analysis result: the level catalogue only holds and drops it.
inline std::shared_ptr<RhythmData> FakeCustomSong() { return std::make_shared<RhythmData>(); }

}  // namespace level_test
