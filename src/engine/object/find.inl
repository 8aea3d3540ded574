#pragma once
// Find-by-type over the loaded scenes (included at the end of game_object.h).
#include <array>
#include <memory>
#include <span>
#include <vector>

namespace eng {
namespace detail {
// The root lists of the loaded scenes, kept objects first, read in place (destroyed roots are
// still listed). Valid until an object is created or destroyed.
std::array<std::span<const std::unique_ptr<GameObject>>, 2> LoadedRootLists();
}  // namespace detail

template <class T>
T* FindFirstObjectByType(bool includeInactive) {
    for (const auto& roots : detail::LoadedRootLists())
        for (const auto& root : roots)
            if (!root->destroyed())
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsByType(bool includeInactive) {
    std::vector<T*> out;
    for (const auto& roots : detail::LoadedRootLists())
        for (const auto& root : roots)
            if (!root->destroyed()) root->AppendInChildren<T>(out, includeInactive);
    return out;
}

}  // namespace eng
