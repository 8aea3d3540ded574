/*
 * Turns accumulated frame time into beats and passes each one to the tick listeners gathered at
 * start.
 */
#include "audio/bpm_tick.h"

#include "engine/time/time.h"

void BPMTick::Start() {
    for (const auto& ref : listTick) {
        eng::GameObject* go = ref.Get();
        ITickable* tickable = go ? go->GetComponent<ITickable>() : nullptr;
        auto* component = dynamic_cast<eng::Component*>(tickable);
        if (!component) continue;
        // The captured raw pointer may outlive its component, so the callback checks this
        // reference first.
        eng::Ref<eng::Component> alive = component->Self();
        listeners_.push_back(onTick.Subscribe([alive, tickable](int tempo) {
            if (alive) tickable->Tick(tempo);
        }));
    }
}

void BPMTick::Update() {
    if (bpm <= 0) return;  // no tempo, no beats
    elapsed += eng::Time::deltaTime();
    const float spb = 60.0f / static_cast<float>(bpm);
    if (elapsed > spb * static_cast<float>(nextBeat)) {
        // At 120 bpm, 1.7 s elapsed gives 4: beats skipped by a slow frame raise one tick.
        nextBeat = static_cast<int>(elapsed / spb) + 1;
        onTick.Raise(bpm);
    }
}

void BPMTick::OnDestroy() { listeners_.clear(); }
