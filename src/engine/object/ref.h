#pragma once
// Weak handle to a scene object or component: reads as absent once the target is destroyed.
#include <memory>

namespace eng {

// Every GameObject and Component owns one of these; destroying the target resets it.
using AliveToken = std::shared_ptr<const void>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr, const AliveToken& token) : ptr_(ptr), token_(token) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

    T* Get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { ptr_ = nullptr; token_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace eng
