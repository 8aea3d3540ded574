#pragma once
// Subscriber-list events. Raising an event with no subscriber does nothing.
//   eng::Event<int> scored;  auto sub = scored.Subscribe([](int p) {...});  scored.Raise(10);
// A Subscription unsubscribes when it is destroyed (or on Unsubscribe()). Subscribing or
// unsubscribing while the event is being raised is safe: a handler added during Raise is first
// called by the next Raise; a handler removed during Raise is not called after its removal.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

namespace detail {
struct EventCoreBase {
    virtual ~EventCoreBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

// Move-only token of one subscription; outliving the event is harmless.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCoreBase> core, std::uint64_t id)
        : core_(std::move(core)), id_(id) {}
    Subscription(Subscription&& o) noexcept
        : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Unsubscribe();
            core_ = std::move(o.core_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Unsubscribe(); }

    void Unsubscribe() {
        if (auto c = core_.lock()) c->Remove(id_);
        core_.reset();
        id_ = 0;
    }
    bool Active() const { return id_ != 0 && !core_.expired(); }

private:
    std::weak_ptr<detail::EventCoreBase> core_;
    std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        if (!handler) return {};
        auto& c = core();
        const std::uint64_t id = ++c.nextId;
        (c.raising > 0 ? c.added : c.slots).push_back({id, std::move(handler), true});
        return Subscription(core_, id);
    }
    void Unsubscribe(Subscription& s) { s.Unsubscribe(); }

    bool HasSubscribers() const {
        if (!core_) return false;
        for (auto* list : {&core_->slots, &core_->added})
            for (auto& slot : *list)
                if (slot.alive) return true;
        return false;
    }

    void Raise(Args... args) {
        if (!core_) return;
        // Keeps the list alive if a handler destroys the object that owns this event.
        std::shared_ptr<Core> keep = core_;
        Core& c = *keep;
        ++c.raising;
        const size_t n = c.slots.size();
        for (size_t i = 0; i < n; ++i)
            if (c.slots[i].alive) c.slots[i].handler(args...);
        if (--c.raising == 0) c.Settle();
    }

private:
    struct Slot {
        std::uint64_t id;
        Handler handler;
        bool alive = true;
    };
    struct Core : detail::EventCoreBase {
        std::vector<Slot> slots;
        std::vector<Slot> added;  // subscribed during Raise: slots must not move under the loop
        std::uint64_t nextId = 0;
        int raising = 0;
        void Remove(std::uint64_t id) override {
            for (auto* list : {&slots, &added})
                for (auto& slot : *list)
                    if (slot.id == id) slot.alive = false;
            // A handler may be removing itself while it runs: its storage stays until Settle.
            if (raising == 0) Settle();
        }
        void Settle() {
            std::erase_if(slots, [](const Slot& s) { return !s.alive; });
            for (auto& s : added)
                if (s.alive) slots.push_back(std::move(s));
            added.clear();
        }
    };
    Core& core() {
        if (!core_) core_ = std::make_shared<Core>();
        return *core_;
    }
    std::shared_ptr<Core> core_;
};

}  // namespace eng
