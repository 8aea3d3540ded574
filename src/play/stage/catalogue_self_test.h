#pragma once
// Two checks of a build's song content, run when a scene that holds them starts: they write
// what they find to the log and change nothing. MapDataUnitTest checks that the audio clips of
// stages are named after their stage; SongDataUnitTest that every song of a catalogue has its
// stage and its chart among the built-in resources.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/song.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "play/stage/map_data.h"

// The clip's name up to its first "_", lower-cased, occurs in the lower-cased stage name.
bool ClipNamedAfterStage(std::string_view clipName, std::string_view stageName);

// The error lines the checks log for one stage (named after its object) and for one song; the
// song's chart at the given difficulty (the component checks the normal one).
std::vector<std::string> StageClipProblems(const MapData& stage);
std::vector<std::string> SongContentProblems(const Song& song,
                                             DifficultMode difficulty = DifficultMode::normal);

class MapDataUnitTest : public eng::Component {
public:
    std::vector<eng::Ref<MapData>> listMap;

    void Start() override { TestAllMusicFileInMapData(); }
    void TestAllMusicFileInMapData() const;
};

class SongDataUnitTest : public eng::Component {
public:
    std::shared_ptr<const SongData> songData;

    void Start() override;
};
