/*
 * Runs the tweens: registered ones sit in a creation-order list and in a second index by target.
 * AdvanceTweens steps each top-level tween, and Step calls Goto, which starts it after its delay,
 * applies the eased value and reports completion. A sequence is itself a tween whose Advance moves
 * its children with Goto, so children leave the top-level lists and live in the sequence's items.
 * Ending a tween only sets its killed flag; removal from the lists comes later. Handles refer
 * weakly to tweens, so calls on one that is gone do nothing.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>

#include "engine/time/frame_hooks.h"
#include "engine/object/game_object.h"
#include "engine/base/log.h"
#include "engine/time/time_modules.h"

namespace eng {

// ---- targets ----

TweenTarget::TweenTarget(GameObject* object) : key_(object), kind_(Kind::Object) {
    // The key serves only for lookup, while the stored reference tells whether the object still
    // lives. For a null or destroyed object the reference stays empty, so the target reads as gone
    // from the start.
    if (object && !object->destroyed()) object_ = object->Self();
}

TweenTarget::TweenTarget(Component* component) : key_(component), kind_(Kind::Component) {
    if (component && !component->destroyed()) component_ = component->Self<Component>();
}

TweenTarget::TweenTarget(Transform& transform) : TweenTarget(&transform.gameObject()) {}

bool TweenTarget::Alive() const {
    switch (kind_) {
        case Kind::Object:
            return static_cast<bool>(object_);
        case Kind::Component:
            return static_cast<bool>(component_);
        case Kind::Token:
            return !token_.expired();
        case Kind::None:
            return false;
    }
    return false;
}

namespace detail {

namespace {
std::vector<std::shared_ptr<TweenCore>> g_tweens;  // top-level tweens in creation order
// The same tweens by target, each list in creation order, so a target's tweens are found
// without looking at any other. Emptied lists stay (a pooled object tweens again soon) until
// there are many of them.
std::unordered_map<const void*, std::vector<std::shared_ptr<TweenCore>>> g_byTarget;
// Counts the lists in g_byTarget that have become empty, so Prune knows when a sweep is worthwhile
// without scanning the map.
size_t g_emptyLists = 0;
constexpr size_t kEmptyListsKept = 4096;
constexpr size_t kTweensReserved = 256;
constexpr size_t kTargetTweensReserved = 4;

// Drops the finished tweens from a target's list (one pass, however many finished).
void Prune(const void* key) {
    auto it = g_byTarget.find(key);
    if (it == g_byTarget.end()) return;
    auto& list = it->second;
    const bool wasEmpty = list.empty();
    std::erase_if(list, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->nested; });
    // Only a list that turns empty in this call is counted; pruning an already empty one must not
    // count it twice.
    if (!wasEmpty && list.empty() && ++g_emptyLists > kEmptyListsKept) {
        std::erase_if(g_byTarget, [](const auto& entry) { return entry.second.empty(); });
        g_emptyLists = 0;
    }
}

// Runs a callback from a copy: the callback may replace or drop itself. An exception goes to
// the caller, which stops the tween.
void Call(const TweenCallback& f) {
    if (!f) return;
    auto copy = f;
    copy();
}
}  // namespace

// ---- one tween ----

double TweenCore::FullDuration(int loopsForInfinite) const {
    // Endless tweens use the given loop count instead, and a negative one yields infinity. With
    // delay 0.5 and loop length 2, FullDuration(1) of an endless tween is 2.5, the span a sequence
    // reserves for it.
    const int n = loops < 0 ? loopsForInfinite : loops;
    if (n < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + static_cast<double>(LoopLength()) * n;
}

// Turns a position, delay included, into a loop index and the time within that loop. With delay 1,
// length 2 and 3 loops, position 4.5 gives loop 1 at 1.5.
void TweenCore::Split(double p, long long& loop, double& within) const {
    const double len = LoopLength();
    const double local = std::max(0.0, p - delay);
    if (len <= 0) {
        loop = loops > 0 ? loops - 1 : 0;
        within = 0;
        return;
    }
    loop = static_cast<long long>(std::floor(local / len));
    // Without this the exact end would read as the start of a further loop. In the example above,
    // position 7 gives loop 2 at 2, not loop 3 at 0.
    if (loops >= 0 && loop >= loops) {
        loop = loops - 1;
        within = len;
        return;
    }
    within = std::clamp(local - static_cast<double>(loop) * len, 0.0, len);
}

bool TweenCore::ReachedEnd(double p) {
    const bool end = loops >= 0 && p >= FullDuration();
    const bool arrived = end && !atEnd;
    // Set before the callback runs: if onComplete completes this same tween again, atEnd is
    // already true and the callback does not repeat. Moving back before the end clears the flag,
    // so a replay can report completion again.
    atEnd = end;
    if (arrived) Call(onComplete);
    return arrived;
}

bool TweenCore::Goto(double p) {
    if (!target.Alive()) return false;
    position = p;
    // OnStart waits until the delay has passed, so a start value read there is the one current at
    // that moment. It runs only once; going back to 0 later keeps the same start.
    if (!started) {
        if (p < delay) return true;
        started = true;
        OnStart();
    }
    Advance(p);
    ReachedEnd(p);
    return true;
}

void TweenCore::Advance(double p) {
    long long loop = 0;
    double within = 0;
    Split(p, loop, within);
    const double len = LoopLength();
    // A tween of zero length goes straight to its end value instead of dividing by zero.
    float t = len > 0 ? static_cast<float>(within / len) : 1.0f;
    // Odd loops run backwards, so a yoyo of two loops finishes on its start value.
    if (loopType == LoopType::Yoyo && (loop & 1)) t = 1.0f - t;
    Apply(Evaluate(ease, t));
}

// ---- sequences ----

class SequenceCore final : public TweenCore {
public:
    struct Item {
        std::shared_ptr<TweenCore> tween;  // or a callback
        TweenCallback callback;
        double start = 0;
    };
    std::vector<Item, BlockAllocator<Item>> items;  // a popup's sequence every hit: kept blocks
    double length = 0;
    double lastStart = 0;

    double LoopLength() const override { return length; }

private:
    void OnStart() override {
        cursor_ = -1;
        cursorLoop_ = 0;
    }

    void Advance(double p) override {
        long long loop = 0;
        double within = 0;
        Split(p, loop, within);
        if (loop < cursorLoop_) {  // sent back by a restarting parent sequence
            Rewind();
            cursor_ = -1;
            cursorLoop_ = 0;
        }
        const bool yoyo = loopType == LoopType::Yoyo;
        // Plays out each loop that was passed, so a long frame skips no callback. With length 1
        // and restarting loops, going from 0.5 to 2.25 renders 0.5 to 1, then a whole loop, then
        // the start to 0.25.
        while (cursorLoop_ < loop) {
            const double end = (yoyo && (cursorLoop_ & 1)) ? 0.0 : length;
            Render(cursor_, end);
            ++cursorLoop_;
            if (yoyo) {
                // A yoyo turns round where it stands. The cursor keeps the turning point, and
                // Render leaves out callbacks exactly at its from time, so one placed there does
                // not run twice.
                cursor_ = end;
            } else {
                Rewind();
                cursor_ = -1;
            }
        }
        const double s = (yoyo && (loop & 1)) ? length - within : within;
        Render(cursor_, s);
        cursor_ = s;
    }

    // Plays the timeline from one time to another (either direction) within one loop; -1 is
    // "before the start", so items at time 0 run when a loop begins.
    void Render(double from, double to) {
        if (to >= from) {
            for (size_t i = 0; i < items.size(); ++i) {
                Item& it = items[i];
                if (!it.tween) {
                    if (it.start > from && it.start <= to) Call(it.callback);
                    continue;
                }
                if (to < it.start || it.tween->killed) continue;
                // The cap makes an endless child play a single loop, matching the length reserved
                // by Append and Join.
                const double local = std::min(to - it.start, it.tween->FullDuration(1));
                // A child already resting at its end is not applied again, so it does not
                // overwrite a later item that drives the same value.
                if (it.tween->started && it.tween->atEnd && local == it.tween->position) continue;
                it.tween->Goto(local);
            }
        } else {
            // Backwards runs latest item first, so where two items drive the same value the
            // earlier one has the last word.
            for (size_t i = items.size(); i-- > 0;) {
                Item& it = items[i];
                if (!it.tween) {
                    if (it.start >= to && it.start < from) Call(it.callback);
                    continue;
                }
                const double full = it.tween->FullDuration(1);
                // Only items whose span the backward move enters or crosses.
                if (!it.tween->started || it.tween->killed || from < it.start ||
                    to >= it.start + full)
                    continue;
                it.tween->Goto(std::max(0.0, to - it.start));
            }
        }
    }
    // Back to the start values, silently, latest items first.
    void Rewind() {
        for (size_t i = items.size(); i-- > 0;) {
            Item& it = items[i];
            if (it.tween && it.tween->started && !it.tween->killed) it.tween->Goto(0);
        }
    }

    double cursor_ = -1;
    long long cursorLoop_ = 0;
};

void Register(const std::shared_ptr<TweenCore>& tween) {
    // Room kept ahead, so the tweens a play starts now and then do not grow the lists in play.
    if (g_tweens.capacity() == 0) g_tweens.reserve(kTweensReserved);
    g_tweens.push_back(tween);
    // The list is chosen by the target's key here, so the target must be set before registering.
    auto [it, added] = g_byTarget.try_emplace(tween->target.key());
    if (added) it->second.reserve(kTargetTweensReserved);
    if (!added && it->second.empty() && g_emptyLists > 0) --g_emptyLists;
    it->second.push_back(tween);
}

// The pointer holds until the map entry is erased, which Prune or ResetTweens may do; callers that
// run callbacks must look it up again.
std::vector<std::shared_ptr<TweenCore>>* TweensOf(const void* key) {
    if (!key) return nullptr;
    auto it = g_byTarget.find(key);
    return it == g_byTarget.end() ? nullptr : &it->second;
}

namespace {

// Moves a top-level tween to a position; it is finished at the end or when its target is gone.
void Step(TweenCore& t, double p) {
    const double full = t.FullDuration();
    // Clamping lands the last step exactly on the end: from 0.99 of a 1 second tween, a frame of
    // 0.016 gives 1, not 1.006.
    if (p > full) p = full;
    // Exceptions are caught only at the top level, so one thrown by a child or callback of a
    // sequence stops the whole sequence.
    try {
        if (!t.Goto(p) || p >= full) t.killed = true;
    } catch (const std::exception& e) {
        LogError(std::string("Tween stopped by an exception: ") + e.what());
        t.killed = true;
    } catch (...) {
        LogError("Tween stopped by an exception");
        t.killed = true;
    }
}

void KillCore(TweenCore& c, bool complete) {
    if (c.killed) return;
    // A nested tween is only marked killed, never completed, since its sequence decides its
    // position; Render then skips it and the sequence keeps its length.
    if (complete && !c.nested && c.target.Alive()) {
        if (c.loops < 0) {  // endless: the current loop becomes the last
            long long loop = 0;
            double within = 0;
            c.Split(c.position, loop, within);
            // An endless tween of length 2 without delay, stopped at position 5, is in loop 2, so
            // it gets 3 loops and ends at 6.
            c.loops =
                static_cast<int>(std::min<long long>(loop + 1, std::numeric_limits<int>::max()));
        }
        Step(c, c.FullDuration());
    }
    c.killed = true;
}

}  // namespace

void AdvanceTweens(float scaledDt, float unscaledDt) {
    // Index loop: callbacks may start tweens, which are appended and run in this same pass.
    for (size_t i = 0; i < g_tweens.size(); ++i) {
        // The copy keeps the tween alive and reachable while a callback makes the list grow and
        // move its elements.
        std::shared_ptr<TweenCore> t = g_tweens[i];
        if (t->killed || t->nested) continue;
        // The first pass uses a step of 0, so a new tween begins at position 0 instead of losing
        // part of the current frame.
        const float dt = t->fresh ? 0.0f : (t->unscaled ? unscaledDt : scaledDt);
        t->fresh = false;
        Step(*t, t->position + static_cast<double>(dt));
    }
    std::erase_if(g_tweens, [](const std::shared_ptr<TweenCore>& t) {
        if (!t->killed && !t->nested) return false;
        // The first finished tween of a target clears all finished ones from that target's list,
        // so further calls for the same key in this pass find nothing left to remove.
        Prune(t->target.key());
        return true;
    });
}

void ResetTweens() {
    // Held in a local so these tweens outlive the clearing of both lists and are released only
    // after being marked killed.
    auto all = std::move(g_tweens);
    g_tweens.clear();
    g_byTarget.clear();
    g_emptyLists = 0;
    for (auto& t : all) t->killed = true;
}

}  // namespace detail

// ---- handles ----

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto c = core_.lock()) c->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Append and Join read a tween's duration once, so a delay or loop count changed after that
    // does not alter the sequence's timing.
    if (auto c = core_.lock()) c->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto c = core_.lock()) {
        // Zero loops becomes 1, and any negative count becomes -1 for endless.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (auto c = core_.lock()) c->unscaled = unscaledTime;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(TweenCallback callback) {
    if (auto c = core_.lock()) c->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (auto c = core_.lock()) detail::KillCore(*c, complete);
}

bool TweenHandle::IsActive() const {
    auto c = core_.lock();
    return c && !c->killed && c->target.Alive();
}

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenHandle(std::move(core)) {}

std::shared_ptr<detail::SequenceCore> Sequence::seq() const {
    return std::static_pointer_cast<detail::SequenceCore>(core_.lock());
}

namespace {
// An empty side is refused without a warning. A tween nested in two sequences would be moved by
// both, and a sequence inside itself would recurse without end.
bool Adoptable(const std::shared_ptr<detail::SequenceCore>& s,
               const std::shared_ptr<detail::TweenCore>& t) {
    if (!s || !t) return false;
    if (t.get() == s.get() || t->nested || t->killed) {
        LogWarning(
            "Tween not added to the sequence: it is the sequence, nested elsewhere or ended");
        return false;
    }
    return true;
}
}  // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
    auto s = seq();
    auto t = tween.core();
    if (!Adoptable(s, t)) return *this;
    // From here the tween pass skips this tween and drops it from its lists; the shared pointer in
    // items keeps it alive.
    t->nested = true;
    const double start = s->length;
    s->items.push_back({t, nullptr, start});
    s->lastStart = start;
    s->length = start + t->FullDuration(1);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    auto s = seq();
    auto t = tween.core();
    if (!Adoptable(s, t)) return *this;
    t->nested = true;
    s->items.push_back({t, nullptr, s->lastStart});
    // Only a longer tween extends the sequence. Append 1 s, then Join 2 s: both start at 0, the
    // length becomes 2, and the next Append starts at 2.
    s->length = std::max(s->length, s->lastStart + t->FullDuration(1));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto s = seq()) {
        // A Join after an interval starts together with the gap, not after it.
        s->lastStart = s->length;
        s->length += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto s = seq()) {
        const double d = std::max(0.0f, seconds);
        for (auto& it : s->items) it.start += d;
        s->length += d;
        // lastStart moves along with the items, so a later Join still lines up with the item added
        // last.
        s->lastStart += d;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (auto s = seq()) {
        // A tween appended next gets the same start time, but Render goes in item order, so the
        // callback runs before it when playing forwards.
        s->items.push_back({nullptr, std::move(callback), s->length});
        s->lastStart = s->length;
    }
    return *this;
}

// ---- helpers ----

namespace {
TweenHandle Axis(Transform& t, float end, float duration, bool world, int axis) {
    Transform* tr = &t;
    auto get = [tr, world, axis]() {
        const Vec3 p = world ? tr->position() : tr->localPosition();
        return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    };
    // Reads the position afresh and changes one axis, so tweens on other axes of the same
    // transform can run at the same time.
    auto set = [tr, world, axis](float v) {
        Vec3 p = world ? tr->position() : tr->localPosition();
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        if (world)
            tr->SetPosition(p);
        else
            tr->SetLocalPosition(p);
    };
    return Tween::To<float>(get, set, end, duration, TweenTarget(t));
}
}  // namespace

TweenHandle Tweens::MoveTo(Transform& t, Vec3 world, float duration) {
    Transform* tr = &t;
    return Tween::To<Vec3>([tr] { return tr->position(); }, [tr](Vec3 v) { tr->SetPosition(v); },
                           world, duration, TweenTarget(t));
}
TweenHandle Tweens::MoveLocal(Transform& t, Vec3 local, float duration) {
    Transform* tr = &t;
    return Tween::To<Vec3>([tr] { return tr->localPosition(); },
                           [tr](Vec3 v) { tr->SetLocalPosition(v); }, local, duration,
                           TweenTarget(t));
}
TweenHandle Tweens::ScaleTo(Transform& t, Vec3 localScale, float duration) {
    Transform* tr = &t;
    return Tween::To<Vec3>([tr] { return tr->localScale(); },
                           [tr](Vec3 v) { tr->SetLocalScale(v); }, localScale, duration,
                           TweenTarget(t));
}
TweenHandle Tweens::MoveX(Transform& t, float x, float d) {
    return Axis(t, x, d, true, 0);
}
TweenHandle Tweens::MoveY(Transform& t, float y, float d) {
    return Axis(t, y, d, true, 1);
}
TweenHandle Tweens::MoveLocalX(Transform& t, float x, float d) {
    return Axis(t, x, d, false, 0);
}
TweenHandle Tweens::MoveLocalY(Transform& t, float y, float d) {
    return Axis(t, y, d, false, 1);
}
TweenHandle Tweens::MoveLocalZ(Transform& t, float z, float d) {
    return Axis(t, z, d, false, 2);
}

Sequence Tweens::NewSequence(TweenTarget target) {
    auto s = std::allocate_shared<detail::SequenceCore>(BlockAllocator<detail::SequenceCore>{});
    s->target = std::move(target);
    detail::Register(s);
    return Sequence(s);
}

int Tweens::KillTweensOf(const TweenTarget& target, bool complete) {
    const void* key = target.key();
    if (!key) return 0;
    int n = 0;
    // Completion callbacks may start or kill tweens: index loop over copies, which also stops
    // the tweens of this target that they start.
    for (size_t i = 0;; ++i) {
        // Looked up on every turn because a completion callback may add tweens, moving the list's
        // storage, or prune and erase the list itself.
        auto* list = detail::TweensOf(key);
        if (!list || i >= list->size()) break;
        std::shared_ptr<detail::TweenCore> t = (*list)[i];
        // Tweens inside a sequence are passed over, so they are neither killed nor counted; the
        // sequence is found under its own target.
        if (t->killed || t->nested) continue;
        detail::KillCore(*t, complete);
        ++n;
    }
    // A target whose tweens are killed and replaced many times in one frame keeps a short list.
    detail::Prune(key);
    return n;
}

// Counts top-level tweens only: an object moved solely by a sequence registered under another
// target reports false.
bool Tweens::IsTweening(const TweenTarget& target) {
    const void* key = target.key();
    if (!key) return false;
    if (auto* list = detail::TweensOf(key))
        for (auto& t : *list)
            if (!t->killed && !t->nested && t->target.Alive()) return true;
    return false;
}

}  // namespace eng
