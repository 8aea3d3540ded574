#pragma once
// The stage of a song as play uses it: its singers, cut-scene lists, beat objects, templates,
// built-in audio and charts, and the note-id mapping. Stages are templates ("maps/" + id).
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "play/stage/character.h"

struct NoteMappingItem {
    int id = 0;
    int mappingId = 0;
};

struct NoteMappingData {
    std::vector<NoteMappingItem> list;
    // The mappingId of the first item with this id; the id itself when none has it.
    int GetMappingId(int id) const;
};

class MapData : public eng::Component {
public:
    eng::Ref<Character> myPlayer;
    eng::Ref<Character> opPlayer;
    eng::Ref<Character> girlFriendPlayer;
    std::vector<eng::Ref<eng::GameObject>> listStartAnimation;
    std::vector<eng::Ref<eng::GameObject>> listEndAnimation;
    std::vector<eng::Ref<eng::GameObject>> listLoseAnimation;
    eng::AudioClipPtr backgroundMusicStart;  // during the start cut-scenes
    eng::AudioClipPtr backgroundMusicEnd;    // during the end and lose cut-scenes
    std::vector<eng::Ref<eng::GameObject>> listTick;
    eng::Prefab tapArea;  // empty: none
    eng::Prefab shortNote;
    eng::Prefab longNote;
    eng::AudioClipPtr musicInst;
    eng::AudioClipPtr musicVoice;
    std::vector<std::string> noteDatas;  // charts by difficulty: easy, normal, hard
    std::optional<NoteMappingData> noteMappingData;

    // The player and the opponent change places, sorting orders and facing, then references, so
    // that myPlayer is again the singer on the player's side.
    void SwapCharacter();
    // a takes b's parent, foot position and sorting order, and b takes a's. With takeSize each
    // takes a scale from the other's by their selection scales (mirrored by their kinds);
    // without it both only turn round. The depth scale becomes 0.
    static void SwapCharacter(Character& a, Character& b, bool takeSize);
};
