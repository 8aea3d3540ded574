#pragma once
// The area at the bottom of a screen kept clear for the banner: it grows to the banner's height
// and raises the bottom edge of the listed elements above it.
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/rect_transform.h"

class BannerArea : public eng::Component {
public:
    // Banner height over banner width in pixels; 0 while no banner shows.
    static inline float heightDevideWidth = 0.0f;
    static inline eng::Ref<BannerArea> ins;

    float lastRatio = -1.0f;
    // Elements whose bottom edge is raised above the banner.
    std::vector<eng::Ref<eng::RectTransform>> listReposition;

    void Show();
    void Hide();
    // Applies a ratio with the enclosing canvas `canvasWidth` units wide.
    void Apply(float ratio, float canvasWidth);

    void OnEnable() override;
    void Update() override;

private:
    bool placed_ = false;
};
