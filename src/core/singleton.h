#pragma once
// Single-instance access for service components, and the "first instance wins" helper.
//
//   class AudioManager2 : public SingletonComponent<AudioManager2> { ... };
//   AudioManager2::Instance()->Play(...);
//
// All of this runs on the main thread. The statics live per type for the whole process; they
// refer to components through weak handles, so they read as absent once the engine that held
// the instance is gone.
#include <string>
#include <typeinfo>
#include <vector>

#include "core/plain_singleton.h"
#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/base/log.h"

// The readable name of a type ("AudioManager2", "ns::Foo").
std::string SingleInstanceTypeName(const std::type_info& type);

// Found in the loaded scenes or created on first use; the instance is kept across scene
// switches. Each T component calls EnsureSingleInstance() from its OnEnable: a copy that is not
// the instance removes itself (the component only, not its object).
template <class T>
class SingletonComponent : public eng::Component {
public:
    static T* Instance() {
        if (!instance_) {
            T* found = eng::FindFirstObjectByType<T>();
            if (!found) {
                eng::GameObject* go = eng::CreateObject(SingleInstanceTypeName(typeid(T)));
                if (!go) return nullptr;
                found = go->AddComponent<T>();
            }
            // Creating T may already have stored it (its OnEnable reads Instance()).
            if (!instance_) instance_ = found->template Self<T>();
            if (instance_) eng::DontDestroyOnLoad(&instance_->gameObject());
        }
        return instance_.Get();
    }

    bool EnsureSingleInstance() {
        T* self = static_cast<T*>(this);
        if (Instance() == self) return true;
        eng::Destroy(this);
        return false;
    }

private:
    static inline eng::Ref<T> instance_;
};

// Found in the loaded scenes or created on first use and kept across scene switches; a T
// component stores itself as the instance when its object is first enabled (a later one
// replaces an earlier one). Once a T component has had its application-quit hook, Instance()
// gives nothing for the rest of that engine's run, so nothing is created during shutdown.
// Destroying the instance otherwise just clears it: the next Instance() finds or creates one.
template <class T>
class Singleton : public eng::Component {
public:
    static T* Instance() {
        // Demangled once: Instance() may be asked for every frame.
        static const std::string type = SingleInstanceTypeName(typeid(T));
        if (quitting()) {
            eng::LogWarning("Singleton: the instance of " + type +
                            " was already destroyed on quit and will not be created again");
            return nullptr;
        }
        // Creating T runs its hooks, which may ask for the instance again: they get whatever
        // is stored so far instead of a second instance.
        if (creating_) return instance_.Get();
        if (!instance_) {
            creating_ = true;
            std::vector<T*> all = eng::FindObjectsByType<T>();
            if (all.size() > 1) {
                eng::LogError("Singleton: there should never be more than one " + type +
                              ", found " + std::to_string(all.size()));
                instance_ = all.front()->template Self<T>();
            } else if (all.empty()) {
                std::string objectName = "(singleton) " + type;
                if (eng::GameObject* go = eng::CreateObject(objectName)) {
                    T* made = go->AddComponent<T>();
                    if (!instance_) instance_ = made->template Self<T>();
                    eng::LogInfo("Singleton: an instance of " + type + " was needed, so '" +
                                 objectName + "' was created and kept across scenes");
                }
            } else {
                instance_ = all.front()->template Self<T>();
                eng::LogInfo("Singleton: using the existing instance of " + type + " on '" +
                             instance_->gameObject().name() + "'");
            }
            if (instance_) eng::DontDestroyOnLoad(&instance_->gameObject());
            creating_ = false;
        }
        return instance_.Get();
    }

protected:
    void BaseFirstEnable() override { instance_ = this->template Self<T>(); }
    void BaseApplicationQuit() override { quitRun_ = eng::Engine::RunId(); }

private:
    static bool quitting() { return quitRun_ != 0 && quitRun_ == eng::Engine::RunId(); }
    static inline eng::Ref<T> instance_;
    static inline bool creating_ = false;
    static inline unsigned long long quitRun_ = 0;  // the engine run whose quit hook ran
};

// For services that their scenes create and that keep the first instance: when `slot` holds no
// live instance (or holds self), self becomes it and its object is kept across scene switches;
// otherwise self's object is destroyed (or only self, with DestroyComponent) and the result is
// false. Call it when the object is first enabled.
enum class DuplicatePolicy { DestroyObject, DestroyComponent };

template <class T>
bool KeepFirstInstance(eng::Ref<T>& slot, T* self,
                       DuplicatePolicy duplicates = DuplicatePolicy::DestroyObject) {
    if (!self) return false;
    if (slot && slot.Get() != self) {
        if (duplicates == DuplicatePolicy::DestroyObject)
            eng::Destroy(&self->gameObject());
        else
            eng::Destroy(self);
        return false;
    }
    slot = self->template Self<T>();
    eng::DontDestroyOnLoad(&self->gameObject());
    return true;
}
