#pragma once
// Recycles scene objects of one kind. The pool never creates objects: when Get gives nothing,
// the caller makes one from its template and registers it with Track. The objects belong to
// their scene; the pool only holds weak handles, so objects destroyed from outside are skipped.
// Each tracked object carries a small slot component telling where it is in the pool, so
// handing out and returning take the same time however many objects the pool holds (the order
// of the handed-out list is not kept when an object is returned).
#include <deque>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/time/block_pool.h"

class ObjectPool {
public:
    // The free list cycles every spawn: its blocks come back from the kept-block lists.
    using FreeList =
        std::deque<eng::Ref<eng::GameObject>, eng::BlockAllocator<eng::Ref<eng::GameObject>>>;

    // The oldest free object that still lives, made active and handed out; nullptr when none.
    eng::GameObject* Get();
    // Registers an object the caller has just created as handed out.
    void Track(eng::GameObject* obj);
    // Returns an object for reuse (appended to the free list); its active state is left alone.
    // An object that is already free stays where it is, so two users never get one object.
    void Release(eng::GameObject* obj);
    // Sets the object's active state, then Release.
    void ReleaseSetActive(eng::GameObject* obj, bool active);
    // Deactivates every handed-out object and frees them all, in order.
    void ReleaseAll();
    // Destroys every object of both lists at once (handed-out ones first) and empties them.
    void DestroyAll();

    const FreeList& freeObjects() const { return freeObjects_; }
    const std::vector<eng::Ref<eng::GameObject>>& activeObjects() const { return activeObjects_; }

private:
    struct Slot;
    Slot* SlotOf(eng::GameObject* obj) const;
    void Activate(eng::GameObject* obj, Slot* slot);
    void RemoveActive(Slot* slot);
    FreeList freeObjects_;
    std::vector<eng::Ref<eng::GameObject>> activeObjects_;
};
