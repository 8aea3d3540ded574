/*
 * Looks over stages and songs and writes to the error log what does not fit. The functions that
 * return lists of problem lines do the checking and log nothing themselves; the two components
 * walk their lists and log each line they get back. Unset entries are skipped, and an empty result
 * means that nothing was found.
 */
#include "play/stage/catalogue_self_test.h"

#include <algorithm>
#include <cctype>

#include "engine/base/log.h"
#include "engine/resources/resources.h"

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool HasText(const std::string& path) {
    const eng::TextResource r = eng::LoadText(path);
    return r.status == eng::ResourceStatus::Ok && !r.text.empty();
}

}  // namespace

bool ClipNamedAfterStage(std::string_view clipName, std::string_view stageName) {
    // Without a "_" find gives npos and substr keeps the whole name. "Demo_Inst" gives "demo",
    // which occurs in a stage called "Map Demo".
    const std::string head = Lower(clipName.substr(0, clipName.find('_')));
    return Lower(stageName).find(head) != std::string::npos;
}

std::vector<std::string> StageClipProblems(const MapData& stage) {
    std::vector<std::string> out;
    const std::string& name = stage.gameObject().name();
    // musicInst is required, so its absence is an error; a missing musicVoice is passed over in
    // silence.
    if (!stage.musicInst)
        out.push_back("Chua gan file nhac cho map " + name);
    else if (!ClipNamedAfterStage(stage.musicInst->name(), name))
        out.push_back("File nhac inst gan vao map bi sai ten " + name);
    if (stage.musicVoice && !ClipNamedAfterStage(stage.musicVoice->name(), name))
        out.push_back("File nhac voice gan vao map bi sai ten " + name);
    return out;
}

std::vector<std::string> SongContentProblems(const Song& song, DifficultMode difficulty) {
    std::vector<std::string> out;
    // A song from a week pack brings its stage with the pack, but its chart is built in.
    if (song.isIncludeInBuild && eng::LoadText("maps/" + song.id).status != eng::ResourceStatus::Ok)
        out.push_back("Thieu map trong build " + song.id);
    // A chart that loads but is empty counts as missing too, while the stage above only has to
    // load.
    if (!HasText("Level/" + ChartFileName(song.GetFileName(), difficulty)))
        out.push_back("Thieu level trong build " + song.id);
    return out;
}

void MapDataUnitTest::TestAllMusicFileInMapData() const {
    eng::LogInfo("TestAllMusicFileInMapData");
    for (const eng::Ref<MapData>& ref : listMap)
        if (const MapData* stage = ref.Get())
            for (const std::string& line : StageClipProblems(*stage)) eng::LogError(line);
}

void SongDataUnitTest::Start() {
    if (songData)
        for (const auto& song : songData->listSong)
            if (song)
                for (const std::string& line : SongContentProblems(*song)) eng::LogError(line);
    eng::LogInfo("Hoan thanh unit test songData");
}
