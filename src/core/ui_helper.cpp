/*
 * Sizes images to their pictures, places new objects under a parent, and loads pictures into
 * images over several frames. Instantiation ends in the same placement step that existing objects
 * use. A load passes from the installed fetcher through a shared record to a waiting routine,
 * which decodes the bytes and then touches the image. The fetcher and the overlay callback are
 * shared by all loads and are looked up when used, so a fetcher must be installed before a load
 * starts.
 */
#include "core/ui_helper.h"

#include "engine/base/log.h"
#include "engine/ui/image.h"
#include "engine/render/picture_decode.h"
#include "engine/ui/rect_transform.h"

namespace {
// A static inside the function is built on first use, so setting it during start-up does not
// depend on initialization order.
std::shared_ptr<PictureFetcher>& Fetcher() {
    static std::shared_ptr<PictureFetcher> fetcher;
    return fetcher;
}
std::function<void(bool)>& Overlay() {
    static std::function<void(bool)> overlay;
    return overlay;
}
void ShowOverlay(bool show) {
    if (Overlay()) Overlay()(show);
}
// Compares squared distance, so points less than about 0.00001 apart count as equal and float
// rounding in anchors does not matter.
bool Near(eng::Vec2 a, eng::Vec2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < 1e-10f;
}
}  // namespace

void UIHelper::SetPictureFetcher(std::shared_ptr<PictureFetcher> fetcher) {
    Fetcher() = std::move(fetcher);
}
void UIHelper::SetLoadingOverlay(std::function<void(bool)> overlay) {
    Overlay() = std::move(overlay);
}

void UIHelper::FitImageHeight(eng::Image* image) {
    if (!image || !image->sprite) return;
    const int w = image->sprite->width, h = image->sprite->height;
    if (w <= 0 || h <= 0) return;
    auto* rect = image->gameObject().GetComponent<eng::RectTransform>();
    if (!rect) return;
    // Computed in double and multiplied before dividing: a box 300 wide with a 640 × 480 picture
    // gets height 225.
    const double width = rect->Size().x;
    rect->SetSize(1, static_cast<float>(width * h / w));
}

eng::GameObject* UIHelper::InstantiateAt(const eng::Prefab& prefab, eng::Vec3 position,
                                         eng::Vec3 scale, eng::GameObject* parent,
                                         bool keepWorldPosition) {
    if (!prefab) return nullptr;
    eng::GameObject* g = prefab(nullptr);
    if (!g) return nullptr;
    // PlaceUnder sets no rotation, so the template's own is cleared here.
    g->transform().SetLocalPosition({0, 0, 0});
    g->transform().SetLocalEulerAngles({0, 0, 0});
    return PlaceUnder(g, position, scale, parent, keepWorldPosition);
}

eng::GameObject* UIHelper::PlaceUnder(eng::GameObject* object, eng::Vec3 position,
                                      eng::Vec3 scale, eng::GameObject* parent,
                                      bool keepWorldPosition) {
    if (!object) return nullptr;
    // Parent first: the scale and position set below are relative to it, and they replace what
    // reparenting left there.
    object->SetParent(parent, keepWorldPosition);
    object->transform().SetLocalScale(scale);
    if (auto* rect = object->GetComponent<eng::RectTransform>()) {
        rect->anchoredPosition = position;
        if (Near(rect->anchorMin, {0, 0}) && Near(rect->anchorMax, {1, 1}))
            rect->sizeDelta = {0, 0};
    } else {
        object->transform().SetLocalPosition(position);
    }
    return object;
}

eng::Routine UIHelper::LoadImageFromUrl(eng::Ref<eng::Image> view, std::string url,
                                        bool showLoading, std::function<void()> onComplete,
                                        std::function<void()> onFail) {
    struct Pending {
        bool done = false;
        PictureFetchResult result;
    };
    // Shared with the callback, so an answer that arrives after this routine is destroyed still
    // writes to live memory.
    auto pending = std::make_shared<Pending>();
    if (showLoading) ShowOverlay(true);
    if (auto fetcher = Fetcher()) {
        fetcher->Fetch(url, [pending](PictureFetchResult r) {
            // Only the first answer counts; a later one must not replace a result already being
            // read.
            if (pending->done) return;
            pending->result = std::move(r);
            pending->done = true;
        });
    } else {
        pending->result.error = "no picture fetcher";
        pending->done = true;
    }
    // The frame keeps `pending` alive for as long as the wait can be checked.
    const Pending* waitingFor = pending.get();
    eng::WaitUntil finished{[waitingFor] { return waitingFor->done; }};
    co_await std::move(finished);
    // Hidden before the outcome is known, so success and every failure below leave the overlay
    // closed before a callback runs.
    if (showLoading) ShowOverlay(false);

    auto failed = [&](const std::string& why) {
        eng::LogWarning("Picture " + url + " :: " + why);
        if (onFail) onFail();
    };
    if (!pending->result.ok) {
        failed(pending->result.error);
        co_return;
    }
    std::string error;
    auto sprite = eng::DecodePicture(pending->result.body, &error);
    if (!sprite) {
        failed(error);
        co_return;
    }
    // Looked up only after the wait, because the image may have been destroyed during the
    // download.
    eng::Image* image = view.Get();
    if (!image) {
        failed("the image is gone");
        co_return;
    }
    const int w = sprite->width, h = sprite->height;
    image->sprite = std::make_shared<const eng::Sprite>(std::move(*sprite));
    // A box 400 wide with an 800 × 600 picture gives 400 / 800 × 600 = 300.
    if (auto* rect = image->gameObject().GetComponent<eng::RectTransform>())
        image->preferredHeight = static_cast<float>(static_cast<double>(rect->Size().x) / w * h);
    if (onComplete) onComplete();
}
