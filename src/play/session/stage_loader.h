#pragma once
// The song's stage (or a chosen one) built over several frames while chosen singers or a note
// theme load: the stage from its template, the singers and note theme in place, the tap area,
// the beat, the health bar and the camera; then the play starts its song clock and speed.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/song.h"
#include "engine/object/ref.h"
#include "engine/object/signal.h"
#include "engine/time/routine.h"
#include "play/stage/map_data.h"

class Character;
class GameController;

class StageLoader {
public:
    explicit StageLoader(GameController& play) : play_(play) {}

    eng::Routine Load(std::shared_ptr<const Song> song);

private:
    // Puts a singer loaded from `path` (or the character source's) in the place of the stage's.
    eng::Routine ReplaceSinger(std::string path, eng::Ref<Character> MapData::*slot,
                               eng::Ref<Character> fromSource);
    void ScaleToCamera(float oldSize, float newSize);
    void MeasureDistanceMoving();
    // The singers follow the note events of their side.
    void ConnectSingers();

    GameController& play_;
    eng::Connection onDieSub_;
    eng::Connection audioReadySub_;
    eng::Connection singersSub_;
    std::vector<eng::Connection> beatSubs_;
};
