/*
 * Keeps objects in two lists, handed out and free, with a Slot component on each object recording
 * which list it is in. Track and Get add to the handed-out list through Activate; Release moves an
 * object to the back of the free list, from whose front Get takes. The slot's flag and index must
 * change together with the lists, because every later call relies on them.
 */
#include "core/object_pool.h"

#include <algorithm>

namespace {

template <class List>
void Remove(List& list, const eng::GameObject* obj) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [obj](const auto& r) { return r.Get() == obj; }),
        list.end());
}

}  // namespace

struct ObjectPool::Slot : eng::Component {
    const ObjectPool* pool = nullptr;
    size_t index = 0;  // in activeObjects_ while handed out
    bool free = false;
};

ObjectPool::Slot* ObjectPool::SlotOf(eng::GameObject* obj) const {
    Slot* slot = obj->GetComponent<Slot>();
    return slot && slot->pool == this ? slot : nullptr;
}

void ObjectPool::Activate(eng::GameObject* obj, Slot* slot) {
    slot->free = false;
    slot->index = activeObjects_.size();
    activeObjects_.push_back(obj->Self());
}

void ObjectPool::RemoveActive(Slot* slot) {
    const size_t i = slot->index;
    // The index can lie past the end once ReleaseAll has emptied the list.
    if (i >= activeObjects_.size()) return;
    if (i + 1 != activeObjects_.size()) {
        // The last entry fills the gap: taking B out of A, B, C, D leaves A, D, C, and D's index
        // goes from 3 to 1.
        activeObjects_[i] = std::move(activeObjects_.back());
        if (eng::GameObject* moved = activeObjects_[i].Get())
            if (Slot* s = SlotOf(moved)) s->index = i;
    }
    activeObjects_.pop_back();
}

eng::GameObject* ObjectPool::Get() {
    while (!freeObjects_.empty()) {
        eng::GameObject* obj = freeObjects_.front().Get();
        freeObjects_.pop_front();
        if (!obj) continue;  // destroyed while it waited
        Slot* slot = SlotOf(obj);
        if (!slot) {
            slot = obj->AddComponent<Slot>();
            slot->pool = this;
        }
        Activate(obj, slot);
        // Activated last, so an enabling hook that releases the object finds it listed as handed
        // out.
        obj->SetActive(true);
        return obj;
    }
    return nullptr;
}

void ObjectPool::Track(eng::GameObject* obj) {
    if (!obj || obj->destroyed()) return;
    Slot* slot = SlotOf(obj);
    if (slot && !slot->free) return;
    if (slot) {
        // A free object tracked again must leave the free list, or Get could hand it out a second
        // time.
        Remove(freeObjects_, obj);
    } else {
        slot = obj->AddComponent<Slot>();
        slot->pool = this;
    }
    Activate(obj, slot);
}

void ObjectPool::Release(eng::GameObject* obj) {
    if (!obj || obj->destroyed()) return;
    Slot* slot = SlotOf(obj);
    if (slot && slot->free) return;
    if (slot) {
        RemoveActive(slot);
    } else {
        slot = obj->AddComponent<Slot>();
        slot->pool = this;
    }
    slot->free = true;
    freeObjects_.push_back(obj->Self());
}

void ObjectPool::ReleaseSetActive(eng::GameObject* obj, bool active) {
    if (!obj || obj->destroyed()) return;
    obj->SetActive(active);
    Release(obj);
}

void ObjectPool::ReleaseAll() {
    // Taken out first: deactivation hooks may call back into the pool.
    std::vector<eng::Ref<eng::GameObject>> handedOut = std::move(activeObjects_);
    activeObjects_.clear();
    for (auto& ref : handedOut) {
        eng::GameObject* obj = ref.Get();
        Slot* slot = obj ? SlotOf(obj) : nullptr;
        // A hook of an earlier object may have released this one already; adding it again would
        // list it twice.
        if (!slot || slot->free) continue;
        slot->free = true;
        obj->SetActive(false);
        // Checked again, as hooks run by SetActive may have destroyed the object.
        if (ref) freeObjects_.push_back(ref);
    }
}

void ObjectPool::DestroyAll() {
    std::vector<eng::Ref<eng::GameObject>> all = std::move(activeObjects_);
    all.insert(all.end(), freeObjects_.begin(), freeObjects_.end());
    activeObjects_.clear();
    freeObjects_.clear();
    for (auto& ref : all)
        if (eng::GameObject* obj = ref.Get()) eng::Destroy(obj);
}
