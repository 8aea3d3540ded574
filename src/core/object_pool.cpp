#include "core/object_pool.h"

#include <algorithm>

namespace {

template <class List>
bool Contains(const List& list, const eng::GameObject* obj) {
    return std::any_of(list.begin(), list.end(), [obj](const auto& r) { return r.Get() == obj; });
}

template <class List>
void Remove(List& list, const eng::GameObject* obj) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [obj](const auto& r) { return r.Get() == obj; }),
        list.end());
}

}  // namespace

eng::GameObject* ObjectPool::Get() {
    while (!freeObjects_.empty()) {
        eng::GameObject* obj = freeObjects_.front().Get();
        freeObjects_.pop_front();
        if (!obj) continue;  // destroyed while it waited
        activeObjects_.push_back(obj->Self());
        obj->SetActive(true);
        return obj;
    }
    return nullptr;
}

void ObjectPool::Track(eng::GameObject* obj) {
    if (!obj || obj->destroyed() || Contains(activeObjects_, obj)) return;
    Remove(freeObjects_, obj);
    activeObjects_.push_back(obj->Self());
}

void ObjectPool::Release(eng::GameObject* obj) {
    if (!obj || obj->destroyed() || Contains(freeObjects_, obj)) return;
    Remove(activeObjects_, obj);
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
        if (!obj || Contains(freeObjects_, obj)) continue;
        obj->SetActive(false);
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
