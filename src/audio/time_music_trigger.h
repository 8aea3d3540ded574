#pragma once
// Asks its triggers once, on the first frame the play session's song is past timeTrigger.
#include <vector>

#include "audio/do_trigger.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"

class TimeMusicTrigger : public eng::Component {
public:
    float timeTrigger = 0.0f;  // seconds of song time
    std::vector<eng::Ref<DoTrigger>> listTrigger;
    bool fired = false;

    void Update() override;
};
