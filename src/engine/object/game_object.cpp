/*
 * Keeps the object tree: who owns an object, where it sits in the world, whether it is active, and
 * when its component hooks run. Transforms hold only local values and climb the parent chain to
 * answer in world space. Activation is cached per object, so a change first refreshes the flags of
 * the subtree and only then runs OnEnable or OnDisable through ComponentAccess. Destruction marks
 * the targets, takes them out of their lists, runs the hooks and then parks the memory in the
 * world. Hooks may re-enter nearly all of this, so state is settled before they are called and
 * checked again afterwards.
 */
#include "engine/object/game_object.h"

#include <algorithm>
#include <cmath>

#include "engine/time/frame_hooks.h"
#include "engine/object/world.h"
#include "engine/base/log.h"
#include "engine/time/routine.h"
#include "engine/time/time.h"

namespace eng {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Rotations about one axis; an angle of exactly 0 is skipped so unrotated chains stay exact.
Vec3 RotateZ(Vec3 v, float deg) {
    if (deg == 0) return v;
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}
Vec3 RotateX(Vec3 v, float deg) {
    if (deg == 0) return v;
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}
Vec3 RotateY(Vec3 v, float deg) {
    if (deg == 0) return v;
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}
Vec3 Rotate(Vec3 v, Vec3 euler) {
    return RotateY(RotateX(RotateZ(v, euler.z), euler.x), euler.y);
}
// Exact reverse of Rotate: opposite angles in opposite order, Y, then X, then Z. A change to the
// order in one must be mirrored in the other, or InverseTransformPoint no longer undoes
// TransformPoint.
Vec3 Unrotate(Vec3 v, Vec3 euler) {
    return RotateZ(RotateX(RotateY(v, -euler.y), -euler.x), -euler.z);
}

// A (near) zero scale axis cannot be inverted; it counts as 1 there.
float SafeInverse(float s) {
    return std::fabs(s) < 1e-12f ? 1.0f : 1.0f / s;
}
Vec3 Mul(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
Vec3 DivSafe(Vec3 a, Vec3 b) {
    return {a.x * SafeInverse(b.x), a.y * SafeInverse(b.y), a.z * SafeInverse(b.z)};
}

// Moves the ownership of item out of the list; null when the list does not hold it.
template <class T>
std::unique_ptr<T> TakeFrom(std::vector<std::unique_ptr<T>>& list, const T* item) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == item) {
            // Ownership leaves the slot first, so the erase destroys an empty pointer and not the
            // item. The remaining entries keep their order, which is the hierarchy order.
            std::unique_ptr<T> owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    return nullptr;
}

// Moves the object's ownership out of its parent's child list or its scene's root list.
std::unique_ptr<GameObject> TakeOut(GameObject* g) {
    // Reads parent() and scene() to find the owning list, so call it before either is changed. It
    // leaves parent_ as it was; the caller updates it.
    if (!g->parent()) return TakeFrom(ComponentAccess::Roots(*g->scene()), g);
    std::vector<GameObject*>& siblings = ComponentAccess::Children(*g->parent());
    const auto it = std::find(siblings.begin(), siblings.end(), g);
    if (it == siblings.end()) return nullptr;
    siblings.erase(it);
    // Child lists hold raw pointers that own their target, so once erased the pointer must be
    // wrapped again or the object would leak.
    return std::unique_ptr<GameObject>(g);
}

// Appends parents before their children, in child order, without clearing out: callers may already
// have entries in it.
void CollectSubtree(GameObject* g, std::vector<GameObject*>& out) {
    out.push_back(g);
    for (GameObject* child : g->children()) CollectSubtree(child, out);
}

}  // namespace

// ---- Transform ----

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    // Each level applies scale, then rotation, then translation, from this object up to the root.
    // With local (1,0,0), scale 2, a Z turn of 90 and position (5,0,0), the point goes to (2,0,0),
    // about (0,2,0), then about (5,2,0).
    for (const Transform* t = this; t; t = t->parent())
        p = t->localPosition_ + Rotate(Mul(p, t->localScale_), t->localEuler_);
    return p;
}

// Undone from the root down; recursion keeps a play frame free of heap allocations.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    const Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    // Undoes translation, rotation and scale in that order: (5,2,0) from a root at (5,0,0), turned
    // 90 about Z with scale 2, becomes (0,2,0), about (2,0,0), then about (1,0,0).
    return DivSafe(Unrotate(inParent - localPosition_, localEuler_), localScale_);
}

Vec3 Transform::position() const {
    Transform* p = parent();
    // localPosition_ is already in the parent's space, so the object's own rotation and scale play
    // no part.
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Vec3 Transform::eulerAngles() const {
    Vec3 e{0, 0, 0};
    // Angles are summed without wrapping: 200 under a parent at 200 reads 400. SetEulerAngles
    // relies on this plain sum when it subtracts the parent's total.
    for (const Transform* t = this; t; t = t->parent()) e = e + t->localEuler_;
    return e;
}

void Transform::SetEulerAngles(Vec3 world) {
    Transform* p = parent();
    localEuler_ = p ? world - p->eulerAngles() : world;
}

Vec3 Transform::lossyScale() const {
    Vec3 s{1, 1, 1};
    for (const Transform* t = this; t; t = t->parent()) s = Mul(s, t->localScale_);
    return s;
}

// ---- Component ----

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name();
}

void Component::SetEnabled(bool on) {
    if (destroyed_ || enabled_ == on) return;
    // The flag changes before the sync, which reads it to decide on a hook. On an inactive object
    // only the flag changes, and OnEnable waits for activation.
    enabled_ = on;
    ComponentAccess::SyncEnabled(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroyed_ || !gameObject().activeInHierarchy()) {
        Routine dropped = std::move(routine);  // its frame is destroyed here, never run
        LogWarning("Routine not started: '" + name() + "' is inactive or destroyed");
        return {};
    }
    return detail::StartOwnedRoutine(std::move(routine), this, token_, &owner_->name());
}

void Component::StopRoutine(const RoutineHandle& handle) { detail::StopOwnedRoutine(handle, this); }

void Component::StopAllRoutines() { detail::CancelRoutinesOf(this); }

bool Component::isActiveAndEnabled() const {
    // owner_ is null until Attach sets it, so a component still in its constructor reads as not
    // active.
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

// Compares the wanted state with enabledCalled_, the record of what the hooks were last told.
// Calling it again without a change does nothing, so callers need not know whether a hook is due.
void ComponentAccess::SyncEnabled(Component& c) {
    bool want = c.isActiveAndEnabled();
    if (want && !c.enabledCalled_) {
        // Set before any hook, so a nested sync from inside one does not enable the component
        // twice.
        c.enabledCalled_ = true;
        if (!c.everEnabled_) {
            c.everEnabled_ = true;
            c.BaseFirstEnable();
        }
        // BaseFirstEnable may itself have disabled or destroyed the component; OnEnable must not
        // follow then.
        if (c.enabledCalled_ && !c.destroyed_) c.OnEnable();
    } else if (!want && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

void ComponentAccess::SyncSubtree(GameObject& g) {
    if (g.destroyed_) return;
    // Snapshots, since hooks may add or destroy components and children. They live in scratch
    // stacks shared by the recursion (each call uses the slice above where it started), so
    // activating a pooled note in play allocates nothing once the stacks have grown. Indices,
    // not iterators: a deeper call may grow the stack.
    static std::vector<Component*> compStack;
    static std::vector<Ref<GameObject>> kidStack;
    const size_t compBase = compStack.size();
    for (auto& c : g.components_) compStack.push_back(c.get());
    // Reading the size each time is fine: nested calls shrink the stack back to their own base
    // before they return.
    for (size_t i = compBase; i < compStack.size(); ++i) {
        Component* c = compStack[i];
        if (c->destroyed_) continue;
        SyncEnabled(*c);
        // Done here as well as in the sync, because a component that was already disabled gets no
        // OnDisable but may still have routines running.
        if (!g.activeInHierarchy()) detail::CancelRoutinesOf(c);
    }
    compStack.resize(compBase);
    const size_t kidBase = kidStack.size();
    // Weak handles, so a child destroyed by a sibling's hook reads as null in the loop below.
    for (GameObject* child : g.children_) kidStack.push_back(child->Self());
    for (size_t i = kidBase; i < kidStack.size(); ++i) {
        GameObject* child = kidStack[i].Get();
        // A child with its own flag off was inactive before and stays so; one that a hook moved to
        // another parent no longer belongs to this walk.
        if (child && child->activeSelf_ && child->parent_ == &g) SyncSubtree(*child);
    }
    kidStack.resize(kidBase);
}

// ---- GameObject ----

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
    // Components go while the children and the name still exist. OnDisable and OnDestroy are not
    // called from here; DestroyObject does that earlier.
    components_.clear();
    for (GameObject* child : children_) delete child;
}

void GameObject::RefreshActiveInHierarchy() {
    // Trusts the parent's cached flag, so refreshing must go from the top down. destroyed_ is not
    // part of the cache; activeInHierarchy() adds it.
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // nor has anything below changed
    activeInHierarchy_ = now;
    for (GameObject* child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::AddMarksBelow(unsigned char marks) {
    // Stops at the first object that already has the marks, since its parents then have them too.
    // SetParent passes marks on after a move to keep that true.
    for (GameObject* g = this; g && (g->marksBelow_ & marks) != marks; g = g->parent_)
        g->marksBelow_ |= marks;
}

void GameObject::WakeForFrame() {
    // Stops at the first object that is not idle. An inactive object may be like that under an
    // idle parent, which is why SetActive starts at the parent.
    for (GameObject* g = this; g && g->frameIdle_; g = g->parent_) g->frameIdle_ = false;
}

void GameObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    detail::StructureChanged();
    // The parents counted this object as idle while it was inactive.
    if (active && parent_) parent_->WakeForFrame();
    // The whole subtree reads its new state before any hook runs.
    RefreshActiveInHierarchy();
    // Below an inactive parent the effective state stays false either way, so no hooks run.
    if (was != activeInHierarchy()) ComponentAccess::SyncSubtree(*this);
}

void GameObject::SetSceneOfSubtree(Scene* scene) {
    scene_ = scene;
    for (GameObject* child : children_) child->SetSceneOfSubtree(scene);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (destroyed_ || parent == parent_) return;
    if (parent) {
        // Climbs from the new parent to the root. A loop in the chain would make the walks over
        // parents endless.
        for (const GameObject* a = parent; a; a = a->parent_)
            if (a == this) {
                LogError("SetParent: '" + name_ +
                         "' cannot be placed under itself or a descendant");
                return;
            }
        if (parent->destroyed_) {
            LogWarning("SetParent: the new parent of '" + name_ + "' was destroyed");
            return;
        }
    }
    detail::StructureChanged();
    // World values are read while the old chain is still in place; after the move they would be
    // computed from the new parent.
    Vec3 worldPos = transform_.position();
    Vec3 worldEuler = transform_.eulerAngles();
    Vec3 worldScale = transform_.lossyScale();
    bool wasActive = activeInHierarchy();

    std::unique_ptr<GameObject> owned = TakeOut(this);
    if (parent) {
        parent->children_.push_back(owned.release());
        parent_ = parent;
        // The scene is stored in each object, so a move across scenes has to rewrite the whole
        // subtree.
        if (parent->scene_ != scene_) SetSceneOfSubtree(parent->scene_);
        if (marksBelow_) parent->AddMarksBelow(marksBelow_);
        parent->WakeForFrame();
    } else {
        parent_ = nullptr;
        // Without a parent the object becomes a root of the scene it is already in, not of the
        // active one.
        ComponentAccess::Roots(*scene_).push_back(std::move(owned));
    }
    RefreshActiveInHierarchy();

    if (keepWorld) {
        transform_.SetPosition(worldPos);
        transform_.SetEulerAngles(worldEuler);
        Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3{1, 1, 1};
        // World scale 3 under a parent of scale 2 gives local 1.5. An axis where the parent has
        // scale zero keeps the world value as its local one.
        transform_.SetLocalScale(DivSafe(worldScale, parentScale));
    }
    // Hooks come last, so they see the final parent, scene and transform.
    if (wasActive != activeInHierarchy()) ComponentAccess::SyncSubtree(*this);
}

void GameObject::SetAsLastSibling() {
    if (destroyed_) return;
    detail::StructureChanged();
    std::unique_ptr<GameObject> owned = TakeOut(this);
    // The parent is unchanged, so activation, marks and scene need no update.
    if (parent_) {
        parent_->children_.push_back(owned.release());
    } else {
        ComponentAccess::Roots(*scene_).push_back(std::move(owned));
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner must be set before Awake, which may use gameObject(), transform() or name().
    raw->owner_ = this;
    raw->createdFrame_ = Time::frameCount();
    components_.push_back(std::move(c));
    detail::StructureChanged();
    if (raw->searchMarks_) AddMarksBelow(raw->searchMarks_);
    WakeForFrame();
    if (destroyed_) {
        // Added to an object that is already gone: it is gone too, without hooks.
        raw->destroyed_ = true;
        raw->token_.reset();
        return;
    }
    // Counted before Awake, so that a component destroying itself there is subtracted from a count
    // that includes it.
    if (detail::World* world = detail::CurrentWorld()) ++world->liveComponents;
    raw->Awake();
    if (!raw->destroyed_) ComponentAccess::SyncEnabled(*raw);
}

GameObject* ComponentAccess::Create(std::string name, GameObject* parent, detail::World& world) {
    Scene* scene = parent ? parent->scene_ : world.active.get();
    // Plain new, because the constructor is private and open to friends only, which
    // std::make_unique is not.
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), scene));
    GameObject* g = owned.get();
    detail::StructureChanged();
    if (!parent) {
        scene->roots_.push_back(std::move(owned));
        return g;
    }
    parent->children_.push_back(owned.release());
    g->parent_ = parent;
    parent->WakeForFrame();
    // Copying the flag is enough: a new object has its own flag on and no children to refresh.
    g->activeInHierarchy_ = parent->activeInHierarchy_;
    if (parent->destroyed_) {
        // Made under an object that is already gone: it is gone too, without hooks.
        g->destroyed_ = true;
        g->token_.reset();
    }
    return g;
}

void ComponentAccess::DestroyObject(GameObject& obj, detail::World* world) {
    if (obj.destroyed_) return;
    detail::StructureChanged();
    // Scratch stacks shared by nested destroys (a hook may destroy more), each using the slice
    // above where it started, so tearing down many objects asks the heap for nothing. Indices,
    // not iterators: a nested call may grow them.
    static std::vector<GameObject*> objectStack;
    static std::vector<Component*> compStack;
    const size_t objBase = objectStack.size(), compBase = compStack.size();
    CollectSubtree(&obj, objectStack);
    const size_t objEnd = objectStack.size();
    for (size_t i = objBase; i < objEnd; ++i) {
        GameObject* g = objectStack[i];
        // The whole subtree is marked before the first hook, so hooks see all of it as destroyed
        // and a nested Destroy on any part returns at once. Components destroyed earlier are left
        // out and get no second OnDestroy.
        g->destroyed_ = true;
        for (auto& c : g->components_)
            if (!c->destroyed_) {
                c->destroyed_ = true;
                compStack.push_back(c.get());
            }
    }
    const size_t compEnd = compStack.size();
    // The subtraction is capped so the count cannot go below zero.
    if (world) world->liveComponents -= std::min(world->liveComponents, compEnd - compBase);
    // Out of the hierarchy at once; the memory waits for the end of the frame.
    const bool sceneGoes = world && (world->everySceneGoes || world->goingScene == obj.scene_);
    // When the whole scene is going, the object stays in its owner's list and is not queued in
    // deadObjects.
    std::unique_ptr<GameObject> owned = sceneGoes ? nullptr : TakeOut(&obj);
    for (size_t i = compBase; i < compEnd; ++i)
        if (Component* c = compStack[i]; c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    // Starts only after the OnDisable pass is through for the whole subtree.
    for (size_t i = compBase; i < compEnd; ++i) compStack[i]->OnDestroy();
    for (size_t i = compBase; i < compEnd; ++i) detail::CancelRoutinesOf(compStack[i]);
    // Tokens are dropped after the hooks, so a Ref to these objects still resolves inside
    // OnDisable and OnDestroy, where destroyed() already reads true.
    for (size_t i = compBase; i < compEnd; ++i) compStack[i]->token_.reset();
    for (size_t i = objBase; i < objEnd; ++i) objectStack[i]->token_.reset();
    objectStack.resize(objBase);
    compStack.resize(compBase);
    // Without a world there is no queue, and owned frees the subtree when this function returns.
    if (world && owned) world->deadObjects.push_back(std::move(owned));
}

void ComponentAccess::DestroyComponent(Component& c, detail::World* world) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    detail::StructureChanged();
    if (world && world->liveComponents > 0) --world->liveComponents;
    // Out of the list before the hooks, so lookups on the object no longer meet it, while owned
    // keeps it alive through them. owner_ stays set, so hooks can still reach the object.
    std::unique_ptr<Component> owned = TakeFrom(c.owner_->components_, &c);
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    c.OnDestroy();
    detail::CancelRoutinesOf(&c);
    c.token_.reset();
    if (world && owned) world->deadComponents.push_back(std::move(owned));
}

void ComponentAccess::MoveToScene(GameObject& root, Scene& scene) {
    if (root.scene_ == &scene) return;
    detail::StructureChanged();
    // Must come before the scene is rewritten, as TakeOut finds the root list through the old
    // scene_. The object is expected to have no parent, since it is added to the roots below.
    std::unique_ptr<GameObject> owned = TakeOut(&root);
    if (!owned) return;
    root.SetSceneOfSubtree(&scene);
    scene.roots_.push_back(std::move(owned));
}

// ---- creation and destruction ----

GameObject* CreateObject(std::string name, GameObject* parent) {
    detail::World* world = detail::CurrentWorld();
    if (!world) {
        LogError("CreateObject: no engine is running");
        return nullptr;
    }
    return ComponentAccess::Create(std::move(name), parent, *world);
}

void Destroy(GameObject* object) {
    // Null is ignored, and a second call on an object still in memory returns early on its
    // destroyed flag.
    if (object) ComponentAccess::DestroyObject(*object, detail::CurrentWorld());
}

void Destroy(Component* component) {
    if (component) ComponentAccess::DestroyComponent(*component, detail::CurrentWorld());
}

void DontDestroyOnLoad(GameObject* object) {
    detail::World* world = detail::CurrentWorld();
    if (!object || object->destroyed() || !world) return;
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    ComponentAccess::MoveToScene(*root, *world->kept);
}

}  // namespace eng
