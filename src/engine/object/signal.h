#pragma once
// Signals: a widget announces what happened; whoever cares connects.
//
//   button->onClick.Connect(*this, [this] { Save(); });   // ends when this component dies
//   eng::Connection c = slider->onValueChanged.Connect([](float v) { ... });  // ends with c
//
// Emitting calls the live connections in the order they were made. Connecting or disconnecting
// while the signal is being emitted is safe: a new connection is first called by the next
// Emit; one cut during Emit is not called after the cut.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/base/event.h"

namespace eng {

// Move-only; cuts its connection when destroyed.
using Connection = Subscription;

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] Connection Connect(Handler handler) { return event_.Subscribe(std::move(handler)); }
    // The connection lives as long as the owner does (or until Disconnect of its id).
    uint64_t Connect(Component& owner, Handler handler) {
        Ref<Component> ref = owner.Self();
        owned_.push_back({++nextId_, ref, event_.Subscribe([ref, h = std::move(handler)](Args... a) {
                              if (ref) h(a...);
                          })});
        return nextId_;
    }
    void Disconnect(uint64_t id) {
        std::erase_if(owned_, [id](const Owned& o) { return o.id == id; });
    }
    void DisconnectAll() {
        owned_.clear();
        event_ = Event<Args...>();
    }
    void Emit(Args... args) {
        std::erase_if(owned_, [](const Owned& o) { return !o.owner; });
        event_.Raise(args...);
    }
    bool HasConnections() const { return event_.HasSubscribers(); }

private:
    struct Owned {
        uint64_t id;
        Ref<Component> owner;
        Connection connection;
    };
    Event<Args...> event_;
    std::vector<Owned> owned_;
    uint64_t nextId_ = 0;
};

}  // namespace eng
