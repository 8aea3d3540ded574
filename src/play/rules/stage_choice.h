#pragma once
// What stage loading puts in place, from the five chooser keys and the song: the stage, the
// song's own stage lending its singers to a chosen one, the chosen singers and note theme, and
// the keys used up. Plain rules, no scene objects.
#include <string>
#include <string_view>

struct StageChoiceInput {
    std::string songId;
    bool songInBuild = true;
    // The stored chosen models (player_keys::kInUseCharacter) of the map, note, player,
    // opponent and girlfriend choosers.
    std::string map, note, player, opponent, girlfriend;
};

struct StageChoice {
    std::string stage;            // "maps/" + id; empty: the song is not in the build
    std::string characterSource;  // the song's own stage beside a chosen one; empty: none
    std::string player, opponent, girlfriend, noteTheme;  // template paths; empty: the stage's own
    bool consumeMapKey = false;       // a chosen stage is used for one play
    bool consumeOpponentKey = false;  // so is a chosen opponent
};

// An id that may become part of a resource path: [A-Za-z0-9_.-]+ and no "..".
bool IsSafeId(std::string_view id);

// A value that is empty, equal to its default, or not a safe id keeps the stage's own.
StageChoice ChooseStage(const StageChoiceInput& in);

// The camera's orthographic size for the screen: 3.2 / min(aspect, MAX_CAMERA_ASPECT); an
// aspect or an old size of 0 or below leaves it as it is.
float FitCameraSize(float oldSize, float aspect, float maxAspect);
