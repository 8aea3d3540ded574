#pragma once
// Kept apart from the component single instances so that plain classes need no engine headers.

// A plain class with one process-wide instance, made on first use.
//   class Registry : public PlainSingleton<Registry> { ... };  Registry::Instance().Add(...);
template <class T>
class PlainSingleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    PlainSingleton() = default;
};
