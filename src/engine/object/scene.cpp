/*
 * Registers scene builders, carries out scene switches and background loads, and gathers the
 * components a frame runs. A load request only leaves a note in the world behind g_world, as
 * pendingSwitch or an entry in loads; ProcessSceneLoads acts on it later through SwitchTo. A
 * switch destroys the old scene's objects, parks that scene in deadScenes and builds the new one,
 * and FreeDead releases the parked memory. SetCurrentWorld must come first, because requests made
 * without a world are refused.
 */
#include "engine/object/scene.h"

#include <algorithm>
#include <map>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/base/log.h"
#include "engine/time/time.h"

namespace eng {
namespace {

constexpr int kLoadFrames = 3;     // frames of background loading before 0.9 is reached
constexpr float kLoadStep = 0.3f;  // progress per frame
constexpr float kLoadHeld = 0.9f;  // progress while waiting for activation
// Hooks of dying objects may create new ones in the dying scene; tear down a few rounds at most.
constexpr int kTeardownRounds = 8;

detail::World* g_world = nullptr;

// A function-local static exists from the first call on, so scenes can be registered during static
// initialisation. std::less<> allows lookup by string_view without making a string.
std::map<std::string, SceneBuilder, std::less<>>& Registry() {
    static std::map<std::string, SceneBuilder, std::less<>> builders;
    return builders;
}

// Destroys the roots that rootsNow() lists, again while hooks leave new ones, up to the limit.
template <class RootsNow>
void DestroyInRounds(const RootsNow& rootsNow) {
    // The roots are listed afresh each round, since hooks run by Destroy may add some. If hooks
    // leave a new root every round, the ninth batch is not destroyed here; it stays in its scene's
    // list and goes when the scene is freed.
    for (int round = 0; round < kTeardownRounds; ++round) {
        const std::vector<GameObject*> roots = rootsNow();
        if (roots.empty()) return;
        for (GameObject* root : roots) Destroy(root);
    }
}

void SwitchTo(detail::World& world, const std::string& name) {
    // Looked up before anything is torn down, so an unknown name leaves the active scene
    // untouched. The name was checked at the request, but the registry may have been cleared
    // since.
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        LogError("Scene '" + name + "' is not registered");
        return;
    }
    SceneBuilder builder = it->second;  // a copy: the builder may register scenes itself
    Scene& dying = *world.active;
    world.goingScene = &dying;
    DestroyInRounds([&] { return dying.RootObjects(); });
    world.goingScene = nullptr;
    // Only the owning pointer moves: the scene and the objects it still holds live on until
    // FreeDead, so pointers held further up the stack stay valid.
    world.deadScenes.push_back(std::move(world.active));
    world.active = std::make_unique<Scene>(name);
    detail::StructureChanged();
    detail::MarkLevelLoaded();
    LogDebug("Scene '" + name + "' loaded");
    // Runs last, so ActiveScene() already returns the new scene inside the builder. Calling an
    // empty std::function would throw, hence the test.
    if (builder) builder(*world.active);
}

void CollectComponents(GameObject* g, std::vector<Component*>& out, bool includeInactive) {
    if (!includeInactive && !g->activeSelf()) return;
    for (auto& c : g->components())
        if (!c->destroyed()) out.push_back(c.get());
    for (GameObject* child : g->children()) CollectComponents(child, out, includeInactive);
}

// Whether nothing here or below is in the frame. An inactive object counts as idle: activating
// it wakes its parents.
bool CollectForFrame(GameObject* g, detail::FrameLists& out) {
    if (!g->activeSelf()) return true;
    bool& idle = ComponentAccess::FrameIdle(*g);
    if (idle) return true;
    bool none = true;
    for (auto& owned : g->components()) {
        Component* c = owned.get();
        if (c->destroyed() || !ComponentAccess::InFrame(*c)) continue;
        none = false;
        if (!ComponentAccess::Started(*c)) out.starts.push_back(c);
        if (ComponentAccess::HasFixedUpdate(*c)) out.fixedUpdates.push_back(c);
        if (ComponentAccess::HasUpdate(*c)) out.updates.push_back(c);
        if (ComponentAccess::HasLateUpdate(*c)) out.lateUpdates.push_back(c);
    }
    // The call stands left of && so that it is made for every child; with none first, the first
    // busy subtree would keep its later siblings out of the lists.
    for (GameObject* child : g->children()) none = CollectForFrame(child, out) && none;
    idle = none;
    return none;
}

}  // namespace

// ---- Scene ----

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() = default;

const std::string& Scene::name() const {
    return name_;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    // While a scene is torn down, destroyed roots stay in roots_; without this test
    // DestroyInRounds would never find the list empty.
    for (auto& r : roots_)
        if (!r->destroyed()) out.push_back(r.get());
    return out;
}

bool SceneLoadOperation::isDone() const {
    return done_;
}

float SceneLoadOperation::progress() const {
    if (done_) return 1.0f;
    // Steps 1, 2 and 3 give 0.3, 0.6 and 0.9. The product 3 * 0.3f comes out slightly above 0.9f,
    // and min brings it back to exactly kLoadHeld.
    return std::min(kLoadHeld, kLoadStep * static_cast<float>(steps_));
}

// ---- SceneManager ----

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    Registry()[std::move(name)] = std::move(builder);
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    for (const auto& entry : Registry()) names.push_back(entry.first);
    return names;
}

bool SceneManager::HasScene(std::string_view name) {
    return Registry().count(name) > 0;
}

static bool CheckLoadable(std::string_view name) {
    if (!g_world) {
        LogError("LoadScene: no engine is running");
        return false;
    }
    if (!SceneManager::HasScene(name)) {
        LogError("Scene '" + std::string(name) + "' is not registered");
        return false;
    }
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!CheckLoadable(name)) return false;
    g_world->pendingSwitch = std::string(name);  // the latest request wins
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!CheckLoadable(name)) return nullptr;
    auto op = std::make_shared<SceneLoadOperation>(std::string(name));
    g_world->loads.push_back(op);
    return op;
}

void SceneManager::CancelLoad(const std::shared_ptr<SceneLoadOperation>& op) {
    if (g_world && op) std::erase(g_world->loads, op);
}

const std::string& SceneManager::ActiveSceneName() {
    static const std::string none;
    return (g_world && g_world->active) ? g_world->active->name() : none;
}

Scene* SceneManager::ActiveScene() {
    return g_world ? g_world->active.get() : nullptr;
}

// ---- the engine's side ----

namespace detail {

World* CurrentWorld() {
    return g_world;
}
void StructureChanged() {
    if (g_world) ++g_world->structureVersion;
}
void SetCurrentWorld(World* world) {
    g_world = world;
}

// The spans view the scenes' own vectors, so adding or removing a root while walking them can
// leave them dangling; LoadedRoots gives a copy for that. A missing world or scene yields an empty
// span.
std::array<std::span<const std::unique_ptr<GameObject>>, 2> LoadedRootLists() {
    std::array<std::span<const std::unique_ptr<GameObject>>, 2> lists;
    if (!g_world) return lists;
    if (g_world->kept) lists[0] = ComponentAccess::Roots(*g_world->kept);
    if (g_world->active) lists[1] = ComponentAccess::Roots(*g_world->active);
    return lists;
}

std::vector<GameObject*> LoadedRoots() {
    std::vector<GameObject*> out;
    for (const auto& roots : LoadedRootLists())
        for (const auto& r : roots)
            if (!r->destroyed()) out.push_back(r.get());
    return out;
}

// Walks the roots in place: this runs every frame, and collecting copies no root list.
void FrameLists::Clear() {
    starts.clear();
    fixedUpdates.clear();
    updates.clear();
    lateUpdates.clear();
}

void FrameLists::Reserve(size_t n) {
    for (auto* list : {&starts, &fixedUpdates, &updates, &lateUpdates})
        if (list->capacity() < n) list->reserve(n + n / 2);
}

void CollectFrameComponents(FrameLists& out) {
    for (const auto& roots : LoadedRootLists())
        for (const auto& root : roots)
            if (!root->destroyed()) CollectForFrame(root.get(), out);
}

void CollectAllComponents(std::vector<Component*>& out) {
    for (const auto& roots : LoadedRootLists())
        for (const auto& root : roots)
            if (!root->destroyed()) CollectComponents(root.get(), out, true);
}

void ProcessSceneLoads(World& world) {
    // One switch per frame: a direct request first, then the first background load ready.
    bool switched = false;
    if (world.pendingSwitch) {
        // Taken out before the switch, so a LoadScene from a hook or the new builder is kept for
        // the next call instead of being wiped.
        std::string name = std::move(*world.pendingSwitch);
        world.pendingSwitch.reset();
        SwitchTo(world, name);
        switched = true;
    }
    // Only noted in the loop, because SwitchTo runs hooks and builders that may change loads while
    // it is being walked.
    std::shared_ptr<SceneLoadOperation> activate;
    for (const auto& op : world.loads) {
        int& steps = ComponentAccess::Steps(*op);
        if (steps < kLoadFrames) steps++;
        if (!switched && !activate && steps >= kLoadFrames && op->allowSceneActivation)
            activate = op;
    }
    if (activate) {
        std::erase(world.loads, activate);
        SwitchTo(world, activate->sceneName());
        ComponentAccess::Done(*activate) = true;
    }
}

void FreeDead(World& world) {
    // Destructors could in principle destroy more; loop until nothing is left.
    while (!world.deadComponents.empty() || !world.deadObjects.empty() ||
           !world.deadScenes.empty()) {
        // Moving out leaves the lists empty for whatever the destructors destroy. Components
        // are freed first, then objects, then scenes.
        auto comps = std::move(world.deadComponents);
        auto objects = std::move(world.deadObjects);
        auto scenes = std::move(world.deadScenes);
        // Cleared by hand because locals are destroyed in reverse order of declaration, which
        // would free the scenes first.
        comps.clear();
        objects.clear();
        scenes.clear();
    }
}

void DestroyEverything(World& world) {
    world.everySceneGoes = true;
    DestroyInRounds([] { return LoadedRoots(); });
    world.everySceneGoes = false;
    // Dropped only now, so requests made by hooks during the teardown go too.
    world.pendingSwitch.reset();
    world.loads.clear();
    FreeDead(world);
    world.active.reset();
    world.kept.reset();
}

void ClearSceneRegistry() {
    Registry().clear();
}

}  // namespace detail
}  // namespace eng
