#pragma once
// Toasts: a short message (the template ui/toast, a panel sized to its text) that rises 50 units
// over 2.5 s where the scene's ToastHolder is, then goes. Not queued: every call shows its own
// toast at once, the newest on top.
//
//   ToastManager::Instance()->showToast("Song unlocked", false, nullptr);
#include <functional>
#include <string>

#include "core/object_pool.h"
#include "core/singleton.h"
#include "engine/object/game_object.h"
#include "engine/tween/tween.h"

namespace eng {
class Text;
class RectTransform;
}  // namespace eng

class IToastCache {
public:
    virtual ~IToastCache() = default;
    virtual void backToCache(eng::GameObject* toast) = 0;
};

// Where the current scene shows its toasts.
class ToastHolder : public eng::Component {
public:
    static inline eng::Ref<ToastHolder> Instance;
    void Awake() override { Instance = Self<ToastHolder>(); }
};

class Toast : public eng::Component {
public:
    float startPosition = -400;
    std::string infoText;
    eng::Ref<eng::Text> toastText;
    eng::Ref<eng::RectTransform> toastRect;

    void showToast(IToastCache* cache, std::string text, std::function<void()> onDone);
    void OnComplete();
    void FitBackgroundToText();

    static constexpr float kRise = 50.0f;
    static constexpr float kDuration = 2.5f;
    static constexpr float kMargin = 10.0f;

private:
    IToastCache* cache_ = nullptr;  // the manager, which outlives every toast
    std::function<void()> onDone_;
    eng::TweenHandle fit_;
};

class ToastManager : public Singleton<ToastManager>, public IToastCache {
public:
    void showToast(const std::string& text, bool flag, std::function<void()> onDone);
    void backToCache(eng::GameObject* toast) override;
    const ObjectPool& pool() const { return pool_; }

    static constexpr const char* kNoHolder = "Can not find toast holder. Please add one";

private:
    static constexpr const char* kTemplate = "ui/toast";
    void DropDestroyed();
    ObjectPool pool_;
};

void RegisterToastReaders();
