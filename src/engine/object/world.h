#pragma once
// Internal to the engine: the loaded scenes and the friend through which the frame loop and the
// scene code reach the private state of objects and components. Game code never includes this.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/scene.h"

namespace eng {

namespace detail {
struct World;
}

struct ComponentAccess {
    static GameObject* Create(std::string name, GameObject* parent, detail::World& world);
    static void DestroyObject(GameObject& obj, detail::World* world);
    static void DestroyComponent(Component& c, detail::World* world);
    // Moves a root object (with its subtree) to the end of another scene's roots.
    static void MoveToScene(GameObject& root, Scene& scene);
    static std::vector<std::unique_ptr<GameObject>>& Roots(Scene& s) { return s.roots_; }
    static std::vector<GameObject*>& Children(GameObject& g) { return g.children_; }
    static std::vector<std::unique_ptr<Component>>& Components(GameObject& g) {
        return g.components_;
    }
    static bool Started(const Component& c) { return c.started_; }
    // Whether the frame calls this hook on the component (the class has it, as far as known).
    static bool HasUpdate(const Component& c) { return !(c.lacks_ & Component::kLacksUpdate); }
    static bool HasFixedUpdate(const Component& c) {
        return !(c.lacks_ & Component::kLacksFixedUpdate);
    }
    static bool HasLateUpdate(const Component& c) {
        return !(c.lacks_ & Component::kLacksLateUpdate);
    }
    // Asks for the lines the frame reads of the component's object (its flags, its transform).
    static void PrefetchObject(const Component& c) {
        if (const GameObject* g = c.owner_) {
            __builtin_prefetch(g);
            __builtin_prefetch(&g->transform_);
        }
    }
    // Still to start, or with a per-frame hook: the frame's list holds nothing else.
    static bool InFrame(const Component& c) {
        return !c.started_ || c.lacks_ != Component::kLacksEveryTick;
    }
    // Set by the frame's walk when nothing here or below is in the frame; cleared up the chain
    // whenever that may have changed.
    static bool& FrameIdle(GameObject& g) { return g.frameIdle_; }
    static void MarkStarted(Component& c) { c.started_ = true; }
    static long long CreatedFrame(const Component& c) { return c.createdFrame_; }
    static void QuitHook(Component& c) {
        c.BaseApplicationQuit();
        c.OnApplicationQuit();
    }
    // OnEnable/OnDisable so the component's enabled state matches what it should be now.
    static void SyncEnabled(Component& c);
    // The effective active state of g changed: sync its components and those of descendants
    // that follow it; components that went inactive lose their routines.
    static void SyncSubtree(GameObject& g);
    static int& Steps(SceneLoadOperation& op) { return op.steps_; }
    static bool& Done(SceneLoadOperation& op) { return op.done_; }
};

namespace detail {

// Everything the Engine owns about objects and scenes.
struct World {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> kept;  // objects marked to survive scene switches
    std::optional<std::string> pendingSwitch;
    std::vector<std::shared_ptr<SceneLoadOperation>> loads;
    // Destroyed things wait here until the end of the frame, so pointers on the stack stay valid.
    std::vector<std::unique_ptr<GameObject>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
    std::vector<std::unique_ptr<Scene>> deadScenes;
    // Components added and not yet destroyed: the frame's lists keep room for all of them, so
    // a frame that adds none takes nothing from the heap however many objects wake up.
    size_t liveComponents = 0;
    // Moves on whenever what a frame's lists hold may have changed: a component or object
    // added or destroyed, an object activated, deactivated or moved in the hierarchy. A frame
    // whose lists are of the current version reuses them without walking the hierarchy.
    unsigned long long structureVersion = 1;
    // While a scene is torn down (or every scene, at shutdown), its destroyed objects stay in
    // their lists and go with the scene: taking each out on its own would scan its list each
    // time, which made a scene of many objects quadratic to tear down.
    const Scene* goingScene = nullptr;
    bool everySceneGoes = false;
};

// Moves the running world's structureVersion on.
void StructureChanged();

// The running engine's world, or nullptr when no Engine lives.
World* CurrentWorld();
void SetCurrentWorld(World* world);

// Live roots of the loaded scenes: kept objects first, then the active scene. A copy, for
// callers that destroy while they walk; the rest read LoadedRootLists() in place.
std::vector<GameObject*> LoadedRoots();
// One frame's components of active objects, each list in hierarchy order (objects depth-first,
// components in order): those still to start, and those with each per-frame hook as far as
// known. Subtrees with none of them are passed by without being opened.
struct FrameLists {
    std::vector<Component*> starts, fixedUpdates, updates, lateUpdates;
    void Clear();
    // Room for n in each list, so collecting allocates only after components were added.
    void Reserve(size_t n);
};
void CollectFrameComponents(FrameLists& out);
// Every live component, inactive objects included, in the same order.
void CollectAllComponents(std::vector<Component*>& out);

// Step 8: a requested switch, then background loads (progress, activation).
void ProcessSceneLoads(World& world);
// Frees what was destroyed during the frame.
void FreeDead(World& world);
// Engine teardown: destroys every object of every scene, then frees them.
void DestroyEverything(World& world);
// Clears the registry of scene builders.
void ClearSceneRegistry();

}  // namespace detail
}  // namespace eng
