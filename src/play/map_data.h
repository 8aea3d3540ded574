#pragma once
// The stage of a song as play uses it: its singers, cut-scene lists, beat objects, templates,
// built-in audio and charts, and the note-id mapping. Until stage loading exists the play
// scene builds a default stage with this component.
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "play/character.h"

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
    std::vector<eng::Ref<eng::GameObject>> listTick;
    eng::Prefab tapArea;  // empty: none
    eng::Prefab shortNote;
    eng::Prefab longNote;
    eng::AudioClipPtr musicInst;
    eng::AudioClipPtr musicVoice;
    std::vector<std::string> noteDatas;  // charts by difficulty: easy, normal, hard
    std::optional<NoteMappingData> noteMappingData;

    // The player and the opponent change sides (and references).
    void SwapCharacter();
};
