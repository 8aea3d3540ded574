/*
 * Steps through a list of sprites by time. Start finds the image and renderer of the object,
 * Update counts the seconds and passes frameIndex to ShowFrame, which sets the sprite on whichever
 * of the two exists.
 */
#include "engine/ui/image_animate.h"

#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"

namespace eng {

void ImageAnimate::Start() {
    if (auto* img = gameObject().GetComponent<Image>()) image_ = img->Self<Image>();
    if (auto* sr = gameObject().GetComponent<SpriteRenderer>()) renderer_ = sr->Self<SpriteRenderer>();
    if (autoPlay) Play();
}

void ImageAnimate::Play() {
    // The old sprite stays until frameTimer first passes timeChange.
    frameTimer = 0;
    frameIndex = 0;
    isPlaying = true;
}

void ImageAnimate::Stop() {
    isPlaying = false;
    if (spriteList.empty()) return;
    frameIndex = static_cast<int>(spriteList.size()) - 1;
    ShowFrame(frameIndex);
}

void ImageAnimate::ShowFrame(int i) {
    if (spriteList.empty()) return;
    const int n = static_cast<int>(spriteList.size());
    // The second modulo brings negative indices into range: of 4 pictures, -1 gives (-1 + 4) % 4 =
    // 3.
    const auto& s = spriteList[static_cast<size_t>(((i % n) + n) % n)];
    if (Image* img = image_.Get()) img->sprite = s;
    if (SpriteRenderer* sr = renderer_.Get()) sr->sprite = s;
}

void ImageAnimate::Update() {
    if (spriteList.empty() || (!image_ && !renderer_) || timeChange <= 0 || !isPlaying) return;
    frameTimer += Time::deltaTime();
    if (frameTimer > timeChange) {
        // The rest carries over: at 0.13 of 0.1 seconds, 0.03 count towards the next picture.
        frameTimer -= timeChange;
        ShowFrame(frameIndex);
        ++frameIndex;
    }
    // frameIndex is already one past the picture shown, so the last one stays up.
    if (!isLoop && frameIndex >= static_cast<int>(spriteList.size())) isPlaying = false;
}

}  // namespace eng
