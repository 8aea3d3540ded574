#pragma once
// Scene objects, components and transforms.
//
// Lifetime: a Scene owns its GameObjects; a GameObject owns its Components and children.
// Destroy() takes effect at once for everything observable (handles read absent, OnDisable and
// OnDestroy run, routines and tweens of the object are cancelled without callbacks); the memory
// is released at the end of the frame so pointers on the current call stack stay valid.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/ref.h"

namespace eng {

class GameObject;
class Scene;
class Routine;
struct ComponentAccess;  // the engine's internal access (object/world.h)
class RoutineHandle;

// Position, rotation (Euler degrees, applied Z, then X, then Y; a 2D game mostly turns about Z,
// X and Y are kept for camera turns) and scale, local to the parent. A zero scale axis makes the
// world-to-local inverse degenerate; conversions then treat that axis as scale 1 rather than
// dividing by zero. World rotation is the per-axis sum along the chain (exact for Z-only turns).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;          // world position
    void SetPosition(Vec3 world);   // keeps the world position under the current parent
    Vec3 eulerAngles() const;       // world rotation (sum of Z rotations along the chain, etc.)
    void SetEulerAngles(Vec3 world);
    Vec3 lossyScale() const;        // product of scales along the chain

    Vec3 TransformPoint(Vec3 local) const;         // local → world
    Vec3 InverseTransformPoint(Vec3 world) const;  // world → local

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

private:
    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Vec3 localEuler_{0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;  // the object's name

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    // A weak handle to this component as its own type.
    template <class T = Component>
    Ref<T> Self() {
        return Ref<T>(static_cast<T*>(this), token_);
    }

    // Routines run at once up to their first wait; they end when this component is destroyed
    // or its object is deactivated, without running further.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Hooks, called by the engine in the order of the frame. The base Update, FixedUpdate and
    // LateUpdate note that the class has none, and the frame skips the component for that hook
    // from then on: an override never calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { lacks_ |= kLacksUpdate; }
    virtual void FixedUpdate() { lacks_ |= kLacksFixedUpdate; }
    virtual void LateUpdate() { lacks_ |= kLacksLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) {}

protected:
    Component() = default;
    // For a class that a search looks for below every object each frame (the UI layout looks
    // for canvases): set in its constructor, so that objects know which marks their subtree may
    // hold and the search passes by the rest without opening them.
    void MarkSearched(unsigned char mark) { searchMarks_ |= mark; }
    // For generic bases (single-instance classes), so that a derived class overriding OnEnable or
    // OnApplicationQuit cannot skip them: run just before the first OnEnable, and just before
    // OnApplicationQuit.
    virtual void BaseFirstEnable() {}
    virtual void BaseApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend struct ComponentAccess;
    static constexpr unsigned char kLacksUpdate = 1, kLacksFixedUpdate = 2, kLacksLateUpdate = 4;
    static constexpr unsigned char kLacksEveryTick = 7;
    GameObject* owner_ = nullptr;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    long long createdFrame_ = 0;  // frame count when added; Start waits for a later frame
    unsigned char lacks_ = 0;     // per-frame hooks the class turned out not to have
    unsigned char searchMarks_ = 0;
    bool enabled_ = true;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool everEnabled_ = false;
    bool destroyed_ = false;
};

// Find-by-type over every loaded scene (kept objects first, then the active scene, each in
// hierarchy order); active objects only unless asked.
template <class T>
T* FindFirstObjectByType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsByType(bool includeInactive = false);

class GameObject {
    // What every frame reads of every object (its walk, the transform chain) comes first and
    // together, so a frame over many objects touches few cache lines of each.
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // Owned: freed by the destructor, or handed on by whoever takes one out.
    std::vector<GameObject*> children_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ here and on every parent
    unsigned char marksBelow_ = 0;   // never cleared: a stale mark costs a look, never a miss
    bool frameIdle_ = false;         // see ComponentAccess::FrameIdle
    bool destroyed_ = false;
    Transform transform_{*this};

public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    std::string tag;
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date on every activation and move, so the frame asks it of every component
    // without climbing to the root.
    bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
    // Runs OnEnable/OnDisable of the components whose effective state changes, children too.
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Moves this object under a new parent (nullptr: scene root). With keepWorld the world
    // position, rotation and scale stay as they were.
    void SetParent(GameObject* parent, bool keepWorld = true);
    GameObject* FindChild(std::string_view name) const;  // direct child by name
    // Moves this object to the end of its parent's children (or of the scene's roots), so that
    // it comes last in hierarchy order: drawn above its siblings.
    void SetAsLastSibling();
    Scene* scene() const { return scene_; }
    // False when no component marked for searching (see Component::MarkSearched) with one of
    // these marks has ever been added here or below; true may still find none.
    bool MayHoldBelow(unsigned char marks) const { return (marksBelow_ & marks) != 0; }

    Ref<GameObject> Self() { return Ref<GameObject>(this, token_); }

    // Adds a component; Awake runs at once, OnEnable too when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents<T>(out);
        return out;
    }
    // Self first, then descendants depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        return FindInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        AppendInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Component;
    friend class Engine;
    friend struct ComponentAccess;
    template <class T>
    friend std::vector<T*> FindObjectsByType(bool includeInactive);
    GameObject(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> c);
    // Recomputes activeInHierarchy_ here and below, where it changed.
    void RefreshActiveInHierarchy();
    // Adds marks here and on every parent.
    void AddMarksBelow(unsigned char marks);
    // Something below may be in the frame again: the walk opens this object and its parents.
    void WakeForFrame();
    void SetSceneOfSubtree(Scene* scene);

    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // The searches below check the chain above once, at their entry; under an object active in
    // the hierarchy, a child is active when its own flag is on and it is not destroyed. This
    // keeps a search from climbing to the root at every object.
    bool ActiveUnderActiveParent() const { return activeSelf_ && !destroyed_; }
    template <class T>
    T* FindInChildren(bool includeInactive) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (includeInactive || child->ActiveUnderActiveParent())
                if (auto* t = child->FindInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void AppendInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy()) CollectInChildren<T>(out, includeInactive);
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        AppendComponents<T>(out);
        for (auto* child : children_)
            if (includeInactive || child->ActiveUnderActiveParent())
                child->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    Scene* scene_;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

// Creates an object at the root of the active scene (or under parent, in the parent's scene).
GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
// Destroys the object with its children and components (see the lifetime note above).
void Destroy(GameObject* object);
void Destroy(Component* component);
// Marks a root object (or the root above it) to survive scene switches: it moves to the scene of
// kept objects, which lives as long as the engine.
void DontDestroyOnLoad(GameObject* object);

// Object templates are builder functions: they create a fresh object under the given parent
// (nullptr: the active scene's root) and return it.
using Prefab = std::function<GameObject*(GameObject* parent)>;

}  // namespace eng

#include "engine/object/find.inl"
