#include "engine/tween/tween_id.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {
namespace {

using Core = detail::TweenCore;
// Weak: a tween leaves with its last owner; its entry goes at the next look at its identity.
std::unordered_map<const void*, std::vector<std::weak_ptr<Core>>> g_byId;
constexpr size_t kSweepAt = 1024;

bool Running(const std::shared_ptr<Core>& c) {
    return c && !c->killed && !c->nested && c->target.Alive();
}

// Drops finished tweens, so an identity reused line after line keeps a short list.
void Prune(const void* id) {
    auto it = g_byId.find(id);
    if (it == g_byId.end()) return;
    std::erase_if(it->second, [](const std::weak_ptr<Core>& w) {
        std::shared_ptr<Core> c = w.lock();
        return !c || c->killed;
    });
    if (it->second.empty()) g_byId.erase(it);
}

}  // namespace

void SetTweenId(const TweenHandle& tween, const void* id) {
    std::shared_ptr<Core> c = tween.core();
    if (!c || !id) return;
    // Identities of destroyed objects are swept now and then.
    if (g_byId.size() > kSweepAt) {
        std::vector<const void*> ids;
        for (const auto& [key, list] : g_byId) ids.push_back(key);
        for (const void* key : ids) Prune(key);
    }
    Prune(id);
    g_byId[id].push_back(c);
}

bool IsTweenRunning(const void* id) {
    auto it = g_byId.find(id);
    if (it == g_byId.end()) return false;
    for (const std::weak_ptr<Core>& w : it->second)
        if (Running(w.lock())) return true;
    return false;
}

int KillTweensWithId(const void* id, bool complete) {
    auto it = g_byId.find(id);
    if (it == g_byId.end()) return 0;
    // A copy: completions may start, name or kill tweens of this identity.
    std::vector<std::shared_ptr<Core>> found;
    for (const std::weak_ptr<Core>& w : it->second)
        if (std::shared_ptr<Core> c = w.lock()) found.push_back(std::move(c));
    int n = 0;
    for (const std::shared_ptr<Core>& c : found) {
        if (!Running(c)) continue;
        TweenHandle(c).Kill(complete);
        ++n;
    }
    Prune(id);
    return n;
}

}  // namespace eng
