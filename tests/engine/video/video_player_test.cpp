// The video player: a clip's still frame over the camera's view for the clip's length.
#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/image.h"

namespace {

// An exact binary fraction, so the lengths below are whole numbers of steps: 0.5 s is four frames,
// 0.25 s is two.
constexpr float kDt = 0.125f;

class Video : public ::testing::Test {
protected:
    // Declared first because members are built in order of declaration, so the engine exists
    // before the initialisers below create objects.
    eng::Engine engine;
    eng::Camera* camera = eng::CreateObject("Main Camera")->AddComponent<eng::Camera>();
    eng::VideoPlayer* player = eng::CreateObject("Video")->AddComponent<eng::VideoPlayer>();
    void Clip(float length) {
        auto clip = std::make_shared<eng::VideoClip>();
        clip->length = length;
        player->clip = clip;
    }
    // Null both when there is no image and when there is one that is inactive or disabled.
    const eng::Image* Frame() const {
        const eng::Image* image = player->gameObject().GetComponentInChildren<eng::Image>();
        return image && image->isActiveAndEnabled() ? image : nullptr;
    }
};

TEST_F(Video, PlaysItsFrameForTheClipsLengthThenStops) {
    Clip(0.5f);
    player->targetCamera = camera->Self<eng::Camera>();
    EXPECT_FLOAT_EQ(player->length(), 0.5f);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(Frame());
    // Three frames add at most 0.375 s, short of 0.5 s; the two after them reach it even with one
    // update outstanding: (5 - 1) * 0.125.
    engine.RunFrames(3, kDt);  // the first frame's update comes with the next frame
    EXPECT_TRUE(player->isPlaying());
    engine.RunFrames(2, kDt);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(Frame());
}

TEST_F(Video, WithoutACameraItRunsItsLengthUnseenAndWithoutAClipNothing) {
    player->Play();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FLOAT_EQ(player->length(), 0.0f);
    Clip(0.25f);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(Frame());
    player->gameObject().SetActive(false);  // switched off: it stops
    EXPECT_FALSE(player->isPlaying());
}

}  // namespace
