#pragma once
// A frame-by-frame animation on the UI image or the sprite renderer of its object (either may be
// absent): each frame time, the next picture of the list. A one-shot animation stops on its last
// picture; Stop shows the last one at once.
#include <memory>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/render/sprite.h"

namespace eng {

class Image;
class SpriteRenderer;

class ImageAnimate : public Component {
public:
    std::vector<std::shared_ptr<const Sprite>> spriteList;
    float timeChange = 0.1f;  // seconds a picture
    bool isLoop = true;
    bool autoPlay = true;
    float frameTimer = 0;
    int frameIndex = 0;
    bool isPlaying = false;

    void Start() override;
    void Update() override;
    void Play();
    void Stop();
    void ShowFrame(int i);  // entry i modulo the count, on the image and the renderer

private:
    Ref<Image> image_;
    Ref<SpriteRenderer> renderer_;
};

}  // namespace eng
