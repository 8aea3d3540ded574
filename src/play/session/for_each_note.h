/*
 * Holds the template's body in a header, so each source file that calls it can instantiate it with
 * its own callable.
 */
#pragma once
// GameController::ForEachNote, for the controller's own files.
#include "play/session/game_controller.h"

template <class F>
void GameController::ForEachNote(bool includeFree, F&& f) {
    // Destroyed objects and objects without a BoxBase are passed over, so f always gets a live
    // note.
    auto visit = [&](const auto& refs, bool isLong) {
        for (const auto& ref : refs)
            if (eng::GameObject* obj = ref.Get())
                if (BoxBase* box = obj->GetComponent<BoxBase>()) f(*box, isLong);
    };
    for (ObjectPool* pool : {&boxSquarePool, &boxSquareLongPool}) {
        const bool isLong = pool == &boxSquareLongPool;
        visit(pool->activeObjects(), isLong);
        if (includeFree) visit(pool->freeObjects(), isLong);
    }
}
