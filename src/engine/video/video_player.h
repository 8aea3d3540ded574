#pragma once
// A video player as cut-scenes use it: a clip with a length, played for a target camera.
// No video decoding is built: a clip is one still frame, shown over the whole of what the
// camera draws for the clip's length, then the player stops by itself.
#include <memory>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"

namespace eng {

struct VideoClip {
    std::shared_ptr<const Sprite> frame;  // the still shown while it plays
    float length = 0.0f;                  // seconds
};

class VideoPlayer : public Component {
public:
    std::shared_ptr<const VideoClip> clip;
    Ref<Camera> targetCamera;  // none: nothing is drawn, the clip still runs its length
    int sortingOrder = 30;     // of the canvas the frame is drawn on, above the play screen

    // From the start of the clip; a player without a clip does nothing.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    // The clip's length; 0 without a clip.
    float length() const { return clip ? clip->length : 0.0f; }

    void Update() override;
    void OnDisable() override;

private:
    void ShowFrame(bool on);
    Ref<GameObject> screen_;
    bool playing_ = false;
    float time_ = 0.0f;
};

}  // namespace eng
