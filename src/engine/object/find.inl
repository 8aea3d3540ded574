#pragma once
// Find-by-type over the loaded scenes (included at the end of game_object.h).
#include <vector>

namespace eng {
namespace detail {
std::vector<GameObject*> LoadedRoots();
}

template <class T>
T* FindFirstObjectByType(bool includeInactive) {
    for (GameObject* root : detail::LoadedRoots())
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsByType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : detail::LoadedRoots()) {
        std::vector<T*> found = root->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace eng
