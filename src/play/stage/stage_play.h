#pragma once
// What the components of a stage reach of the play the stage is placed in: the background
// holder the camera moves, the stage in use (which may be replaced while it loads) and the
// camera's focus on a singer. The play hands it to them when it places the stage; without it
// they leave the play alone.
#include <functional>
#include <memory>

#include "engine/object/game_object.h"

class Character;
class MapData;

struct StagePlay {
    std::function<eng::GameObject*()> background;
    std::function<MapData*()> stage;
    std::function<void(Character*)> focus;
};
using StagePlayPtr = std::shared_ptr<const StagePlay>;
