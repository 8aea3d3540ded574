#include "engine/render/camera.h"

namespace eng {

float Camera::aspect() const {
    if (pixelWidth <= 0 || pixelHeight <= 0) return 1.0f;
    return static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight);
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Vec3 centre = transform().position();
    const float w = pixelWidth > 0 ? static_cast<float>(pixelWidth) : 1.0f;
    const float h = pixelHeight > 0 ? static_cast<float>(pixelHeight) : 1.0f;
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    return {centre.x + (screen.x / w * 2.0f - 1.0f) * halfW,
            centre.y + (screen.y / h * 2.0f - 1.0f) * halfH, 0.0f};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 centre = transform().position();
    const float w = pixelWidth > 0 ? static_cast<float>(pixelWidth) : 1.0f;
    const float h = pixelHeight > 0 ? static_cast<float>(pixelHeight) : 1.0f;
    const float halfH = orthographicSize != 0.0f ? orthographicSize : 1.0f;
    const float halfW = halfH * aspect();
    return {((world.x - centre.x) / halfW + 1.0f) * 0.5f * w,
            ((world.y - centre.y) / halfH + 1.0f) * 0.5f * h};
}

}  // namespace eng
