/*
 * Shows short messages that rise and then return to a pool for reuse. ToastManager takes a free
 * toast or makes one, places it under the scene's holder and starts it. The toast sets its text,
 * fits its box a little later and, when the rise ends, hands itself back through IToastCache
 * before telling the caller.
 */
#include "frontend/toast.h"

#include "engine/base/log.h"
#include "engine/ui/binding.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "engine/time/time.h"

void Toast::showToast(IToastCache* cache, std::string text, std::function<void()> onDone) {
    cache_ = cache;
    onDone_ = std::move(onDone);
    infoText = std::move(text);
    // The template may have bound the text already; otherwise it is looked for on this object and
    // then among its children. The result is kept, so a reused toast skips the search.
    if (!toastText) {
        eng::Text* t = gameObject().GetComponent<eng::Text>();
        if (!t) t = gameObject().GetComponentInChildren<eng::Text>(true);
        toastText = t ? t->Self<eng::Text>() : eng::Ref<eng::Text>();
    }
    if (!toastRect)
        if (auto* rt = gameObject().GetComponent<eng::RectTransform>()) toastRect = rt->Self<eng::RectTransform>();
    eng::RectTransform* rect = toastRect.Get();
    if (!rect) return;
    // A reused toast still stands where its last rise ended, so it goes back to the start height.
    rect->anchoredPosition = {0, startPosition, rect->anchoredPosition.z};
    if (eng::Text* t = toastText.Get()) t->text = infoText;
    // After two fixed steps of real time, when the text has been laid out.
    fit_.Kill();
    // The callbacks hold a Ref and test it, since the toast can be destroyed with its scene before
    // they run.
    eng::Ref<Toast> self = Self<Toast>();
    fit_ = eng::Tweens::NewSequence(*this)
               .AppendInterval(2 * eng::Time::fixedDeltaTime())
               .AppendCallback([self] {
                   if (self) self->FitBackgroundToText();
               })
               .SetUpdate(true);
    // Drawn above the toasts shown before it.
    gameObject().SetAsLastSibling();
    eng::Tweens::KillTweensOf(gameObject());
    const float from = rect->anchoredPosition.y;
    eng::Ref<eng::RectTransform> r = toastRect;
    // With the default start the toast moves from -400 to -350, fast at first and slowing towards
    // the end.
    eng::Tween::To<float>([r] { return r ? r->anchoredPosition.y : 0.0f; },
                          [r](float y) {
                              if (r) r->anchoredPosition.y = y;
                          },
                          from + kRise, kDuration, gameObject())
        .SetEase(eng::Ease::OutQuad)
        .OnComplete([self] {
            if (self) self->OnComplete();
        });
}

void Toast::OnComplete() {
    gameObject().SetActive(false);
    // The toast is back in the pool before the callback runs, so a callback that shows another
    // message may get this same object. Moving the callback into a local first keeps it alive when
    // that call sets onDone_ again.
    if (cache_) cache_->backToCache(&gameObject());
    if (auto done = std::move(onDone_)) done();
}

void Toast::FitBackgroundToText() {
    eng::RectTransform* rect = toastRect.Get();
    eng::Text* t = toastText.Get();
    if (!rect || !t) return;
    // The text's box has the text's size (its label fits itself), plus the margin around it.
    const eng::Vec2 size = eng::MeasureText(*t);
    // Axis 0 is the width and axis 1 the height: a text of 200 by 30 gets a box of 210 by 40.
    rect->SetSize(0, size.x + kMargin);
    rect->SetSize(1, size.y + kMargin);
}

void ToastManager::DropDestroyed() {
    bool dead = false;
    for (const auto& r : pool_.activeObjects()) dead = dead || !r;
    if (!dead) return;
    // Toasts of a scene that ended went with it: keep only the living ones.
    ObjectPool kept;
    for (const auto& r : pool_.activeObjects())
        if (eng::GameObject* g = r.Get()) kept.Track(g);
    for (const auto& r : pool_.freeObjects())
        if (eng::GameObject* g = r.Get()) {
            // Track() enters an object as active, so a free one is released straight afterwards to
            // keep its state.
            kept.Track(g);
            kept.Release(g);
        }
    pool_ = std::move(kept);
}

void ToastManager::showToast(const std::string& text, bool, std::function<void()> onDone) {
    ToastHolder* holder = ToastHolder::Instance.Get();
    if (!holder) {
        eng::LogError(kNoHolder);
        return;
    }
    // Has to come before Get(), so that the pool is rebuilt before a toast is taken from it.
    DropDestroyed();
    eng::GameObject* obj = pool_.Get();
    if (!obj) {
        Toast* made = eng::ui::InstantiateBinding<Toast>(kTemplate, &holder->gameObject());
        if (!made) return;
        obj = &made->gameObject();
        pool_.Track(obj);
    }
    obj->SetActive(true);
    obj->SetParent(&holder->gameObject(), false);
    obj->transform().SetLocalScale({1, 1, 1});
    obj->transform().SetPosition({0, 0, 0});
    if (Toast* toast = obj->GetComponent<Toast>()) toast->showToast(this, text, std::move(onDone));
}

void ToastManager::backToCache(eng::GameObject* toast) { pool_.Release(toast); }

void RegisterToastReaders() {
    eng::ui::RegisterBinding<Toast>("Toast", {{"text", &Toast::toastText}});
}
