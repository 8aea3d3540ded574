/*
 * Shows a clip's still frame on a canvas stretched over the screen and counts scaled game time
 * until the clip's length has passed. The canvas is built on the first show, then switched on and
 * off by ShowFrame.
 */
#include "engine/video/video_player.h"

#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void VideoPlayer::Play() {
    if (!clip) return;
    playing_ = true;
    time_ = 0.0f;
    ShowFrame(static_cast<bool>(targetCamera));
}

void VideoPlayer::Stop() {
    playing_ = false;
    time_ = 0.0f;
    ShowFrame(false);
}

void VideoPlayer::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    // A length of 0, or a clip cleared while playing, ends playback on the next Update.
    if (time_ >= length()) Stop();
}

void VideoPlayer::OnDisable() {
    playing_ = false;
    ShowFrame(false);
}

// Hiding never builds the screen. The sorting order is read only when it is built, while the
// sprite is taken afresh at each show; without a sprite the image is plain black.
void VideoPlayer::ShowFrame(bool on) {
    GameObject* screen = screen_.Get();
    if (!screen && on) {
        screen = CreateObject("VideoScreen", &gameObject());
        auto* canvas = screen->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        auto* image = CreateObject("Frame", screen)->AddComponent<Image>();
        auto* box = image->gameObject().AddComponent<RectTransform>();
        box->anchorMin = {0, 0};
        box->anchorMax = {1, 1};
        box->sizeDelta = {0, 0};
        screen_ = screen->Self();
    }
    if (!screen) return;
    if (on)
        if (auto* image = screen->GetComponentInChildren<Image>(true)) {
            image->sprite = clip ? clip->frame : nullptr;
            image->color = image->sprite ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
        }
    screen->SetActive(on);
}

}  // namespace eng
