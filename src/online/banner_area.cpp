/*
 * Watches the shared banner ratio each frame and, when it changes, resizes this area and lifts the
 * listed elements above the banner.
 */
#include "online/banner_area.h"

#include "engine/ui/canvas.h"

void BannerArea::Show() { gameObject().SetActive(true); }
void BannerArea::Hide() { gameObject().SetActive(false); }

void BannerArea::OnEnable() {
    if (placed_) return;
    placed_ = true;
    ins = Self<BannerArea>();
    gameObject().SetAsLastSibling();  // drawn over the rest of its screen
}

void BannerArea::Update() {
    if (heightDevideWidth == lastRatio) return;
    eng::Canvas* canvas = gameObject().GetComponentInParent<eng::Canvas>();
    eng::RectTransform* canvasRect = canvas ? canvas->rect() : nullptr;
    if (!canvasRect) return;
    // Recorded only once a canvas is found, so until then each frame tries again.
    lastRatio = heightDevideWidth;
    Apply(lastRatio, canvasRect->Size().x);
}

void BannerArea::Apply(float ratio, float canvasWidth) {
    const float banner = canvasWidth * ratio;
    if (auto* rt = gameObject().GetComponent<eng::RectTransform>())
        rt->SetSize(1, banner - rt->anchoredPosition.y);
    for (const auto& ref : listReposition) {
        eng::RectTransform* rt = ref.Get();
        if (!rt) continue;
        // Moves the bottom edge, keeping the top edge where it is.
        const float bottom = rt->anchoredPosition.y - rt->sizeDelta.y * rt->pivot.y;
        // With a banner of 100, a pivot of 0.5, y 200 and height 300, the edges are 50 and 350;
        // the height becomes 250 and y 225.
        const float top = bottom + rt->sizeDelta.y;
        rt->sizeDelta.y = top - banner;
        rt->anchoredPosition.y = banner + rt->sizeDelta.y * rt->pivot.y;
    }
}
