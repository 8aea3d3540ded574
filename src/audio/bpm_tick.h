#pragma once
// Beat listeners and the beat clock. A plain clock counts beats on scaled scene time; the song
// clock derives from it and counts on the song instead.
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/base/event.h"

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick(int bpm) = 0;
};

class BPMTick : public eng::Component {
public:
    int bpm = 0;
    // Read once, when the clock starts: the first beat listener of each object is subscribed.
    std::vector<eng::Ref<eng::GameObject>> listTick;
    int nextBeat = 0;
    float elapsed = 0.0f;
    eng::Event<int> onTick;

    void RaiseTick(int tempo) { onTick.Raise(tempo); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<eng::Subscription> listeners_;
};
