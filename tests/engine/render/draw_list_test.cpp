// What a frame draws and where: world sprites through the camera, canvases over them, the
// layout of UI boxes, fills and the order of everything.
#include "engine/ui/draw_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "engine/tween/tween.h"

using eng::DrawCommand;
using eng::Vec2;
using eng::Vec3;

namespace {

// Makes a new one-pixel opaque white picture on each call. The sorting test relies on no two
// renderers sharing a picture, since it tells them apart by pointer.
std::shared_ptr<const eng::Sprite> Tiny() {
    auto s = std::make_shared<eng::Sprite>();
    s->width = s->height = 1;
    s->pixels = {255, 255, 255, 255};
    return s;
}

// Each test sets up objects, calls Build and reads the resulting commands in drawing order. Build
// does not run a frame, so a test can change the scene and build again at once, and each Build
// replaces the commands of the one before.
class DrawListTest : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::DrawList list;
    eng::Camera* camera = nullptr;

    void SetUp() override {
        // 720 × 1280 with half height 5: 128 pixels a world unit, the origin at (360, 640).
        camera = eng::CreateObject("Camera")->AddComponent<eng::Camera>();
        camera->orthographicSize = 5.0f;
    }

    eng::SpriteRenderer* AddSprite(const std::string& name, Vec3 at, int order = 0) {
        auto* sr = eng::CreateObject(name)->AddComponent<eng::SpriteRenderer>();
        sr->transform().SetPosition(at);
        sr->sprite = Tiny();
        sr->sortingOrder = order;
        return sr;
    }

    eng::Canvas* AddCanvas(const std::string& name, int order = 0) {
        auto* c = eng::CreateObject(name)->AddComponent<eng::Canvas>();
        c->sortingOrder = order;
        return c;
    }

    // A UI element under parent with a box of its own.
    eng::GameObject* AddElement(eng::GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                                Vec2 pivot, Vec3 pos, Vec2 sizeDelta) {
        eng::GameObject* g = eng::CreateObject("Element", parent);
        auto* rt = g->AddComponent<eng::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = sizeDelta;
        return g;
    }

    // Builds afresh and hands back the single command expected. The reference points into the
    // list, so it holds only until the next Build.
    const DrawCommand& Only() {
        list.Build();
        EXPECT_EQ(list.commands().size(), 1u);
        return list.commands().front();
    }
};

// Takes the top-left corner and the size in output pixels, with y growing downwards, to within a
// thousandth of a pixel.
void ExpectRect(const eng::PixelRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.w, w, 1e-3f);
    EXPECT_NEAR(r.h, h, 1e-3f);
}

TEST_F(DrawListTest, ASpriteSitsAtItsWorldPositionScaledByTheCamera) {
    struct Case {
        const char* what;
        Vec3 position;
        Vec2 size, pivot;
        Vec3 scale;
        Vec3 cameraAt;
        float x, y, w, h;
        bool flipX, flipY;
    } cases[] = {
        {"centred at the origin", {0, 0, 0}, {1, 1}, {0.5f, 0.5f}, {1, 1, 1}, {0, 0, -10},
         360 - 64, 640 - 64, 128, 128, false, false},
        {"moved up and right", {1, 2, 0}, {1, 1}, {0.5f, 0.5f}, {1, 1, 1}, {0, 0, -10},
         488 - 64, 384 - 64, 128, 128, false, false},
        {"pivot at the bottom: the box reaches up", {0, 0, 0}, {1, 3}, {0.5f, 0}, {1, 1, 1},
         {0, 0, -10}, 360 - 64, 640 - 384, 128, 384, false, false},
        {"scaled by the object", {0, 0, 0}, {1, 1}, {0.5f, 0.5f}, {2, 0.5f, 1}, {0, 0, -10},
         360 - 128, 640 - 32, 256, 64, false, false},
        {"a negative scale mirrors about the pivot", {0, 0, 0}, {1, 2}, {0.5f, 0}, {1, -1, 1},
         {0, 0, -10}, 360 - 64, 640, 128, 256, false, true},
        {"the camera moved right shifts the world left", {0, 0, 0}, {1, 1}, {0.5f, 0.5f},
         {1, 1, 1}, {1, 0, -10}, 232 - 64, 640 - 64, 128, 128, false, false},
    };
    // World y grows upwards and pixel y downwards. For "moved up and right" the pivot lands at 360
    // + 1 × 128 = 488 and 640 - 2 × 128 = 384, and half the box, 64, comes off each. In the
    // mirrored case the box is 2 × 128 = 256 high and hangs down from the pivot at 640, with flipY
    // set and the height still positive.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->transform().SetPosition(c.cameraAt);
        eng::SpriteRenderer* sr = AddSprite("Sprite", c.position);
        sr->size = c.size;
        sr->pivot = c.pivot;
        sr->transform().SetLocalScale(c.scale);
        const DrawCommand& cmd = Only();
        EXPECT_EQ(cmd.kind, DrawCommand::Kind::Sprite);
        ExpectRect(cmd.dst, c.x, c.y, c.w, c.h);
        EXPECT_EQ(cmd.flipX, c.flipX);
        EXPECT_EQ(cmd.flipY, c.flipY);
        // Only expects a single command, so each case must remove its sprite before the next one
        // adds its own.
        eng::Destroy(&sr->gameObject());
    }
}

TEST_F(DrawListTest, ASpriteTurnsAboutItsPivotAndKeepsItsOwnFlips) {
    eng::SpriteRenderer* sr = AddSprite("Arrow", {0, 0, 0});
    sr->pivot = {0.25f, 0.75f};
    sr->flipX = true;
    sr->transform().SetLocalEulerAngles({0, 0, 90});  // counter-clockwise in the world
    const DrawCommand& cmd = Only();
    EXPECT_FLOAT_EQ(cmd.angle, -90.0f);  // clockwise on a y-down screen
    // The centre of the turn is measured from the box's top-left corner: 0.25 × 128 = 32. flipX
    // mirrors the picture but not the pivot, which would otherwise lie at 96.
    EXPECT_NEAR(cmd.centre.x, 32.0f, 1e-3f);
    EXPECT_NEAR(cmd.centre.y, 32.0f, 1e-3f);  // 1 − 0.75 of the height, from the top
    EXPECT_TRUE(cmd.flipX);
}

TEST_F(DrawListTest, SpritesDrawBySortingOrderThenFarToNearThenHierarchy) {
    // The sorting order comes before depth: this sprite has the largest z, yet its order of 2
    // draws it last, and "back layer" has the smallest z, yet it is drawn first. Within order 0
    // the larger z is drawn first, and the two at z -1 keep the order they were created in.
    AddSprite("front layer", {0, 0, 5}, 2);
    AddSprite("near", {0, 0, -1}, 0);
    AddSprite("far", {0, 0, 3}, 0);
    AddSprite("near too, later", {0, 0, -1}, 0);
    AddSprite("back layer", {0, 0, -9}, -1);
    list.Build();
    std::vector<std::string> names;
    for (const DrawCommand& c : list.commands()) {
        // A command carries the picture and not the object's name, so the name is found by looking
        // for the renderer that holds the same picture.
        for (auto* sr : eng::FindObjectsByType<eng::SpriteRenderer>())
            if (sr->sprite == c.sprite) names.push_back(sr->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"back layer", "far", "near", "near too, later",
                                               "front layer"}));
}

TEST_F(DrawListTest, HiddenAndOffScreenSpritesAreLeftOut) {
    AddSprite("inactive", {0, 0, 0})->gameObject().SetActive(false);
    AddSprite("disabled", {0, 0, 0})->SetEnabled(false);
    AddSprite("no picture", {0, 0, 0})->sprite = nullptr;
    AddSprite("invisible", {0, 0, 0})->color.a = 0.0f;
    // Its centre is at 640 - 7 × 128 = -256, so even the lower edge, at -192, is above the screen.
    AddSprite("far above the screen", {0, 7, 0});
    // Its centre is at 360 - 4 × 128 = -152 and its right edge at -88, left of the screen.
    AddSprite("far to the left", {-4, 0, 0});
    AddSprite("zero size", {0, 0, 0})->size = {0, 1};
    eng::GameObject* parent = eng::CreateObject("hidden parent");
    // The child is active itself, but an inactive parent hides everything below it.
    parent->SetActive(false);
    auto* child = eng::CreateObject("child", parent)->AddComponent<eng::SpriteRenderer>();
    child->sprite = Tiny();
    list.Build();
    EXPECT_TRUE(list.commands().empty());
    // The centre is above the top at 640 - 691.2 = -51.2, but the lower edge reaches 12.8, so a
    // strip of 12.8 pixels shows. Testing the centre alone would drop the sprite.
    AddSprite("just on screen at the edge", {0, 5.4f, 0});
    list.Build();
    EXPECT_EQ(list.commands().size(), 1u);
}

TEST_F(DrawListTest, WithoutACameraTheWorldIsNotDrawnButCanvasesAre) {
    eng::Destroy(&camera->gameObject());
    AddSprite("Sprite", {0, 0, 0});
    AddCanvas("HUD")->gameObject().AddComponent<eng::Image>();
    list.Build();
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.worldCount(), 0u);
    // An image without a sprite is drawn as a plain coloured box.
    EXPECT_EQ(list.commands()[0].kind, DrawCommand::Kind::Solid);
}

TEST_F(DrawListTest, CanvasesComeAfterTheWorldInSortingOrderThenHierarchy) {
    AddSprite("World", {0, 0, 0});
    eng::Canvas* top = AddCanvas("Top", 5);
    eng::Canvas* first = AddCanvas("First", 0);
    eng::Canvas* second = AddCanvas("Second", 0);
    for (eng::Canvas* c : {top, first, second}) {
        auto* img = c->gameObject().AddComponent<eng::Image>();
        // Each canvas gets a colour channel of its own, red for Top, green for First and blue for
        // Second, so the commands below can be told apart by colour.
        img->color = {c == top ? 1.0f : 0.0f, c == first ? 1.0f : 0.0f, c == second ? 1.0f : 0.0f, 1};
    }
    // Inside a canvas, later siblings and children draw over earlier ones.
    eng::GameObject* a = AddElement(&first->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    eng::GameObject* b = AddElement(a, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    a->AddComponent<eng::Image>()->color = {0.1f, 0, 0, 1};
    b->AddComponent<eng::Image>()->color = {0.2f, 0, 0, 1};
    list.Build();
    // One sprite and five images. The world's command is at index 0, so the canvases start at
    // index 1.
    ASSERT_EQ(list.commands().size(), 6u);
    EXPECT_EQ(list.worldCount(), 1u);
    const auto& c = list.commands();
    EXPECT_EQ(c[1].color.g, 1.0f);  // First
    EXPECT_EQ(c[2].color.r, 0.1f);  // its child
    EXPECT_EQ(c[3].color.r, 0.2f);  // and grandchild
    EXPECT_EQ(c[4].color.b, 1.0f);  // Second
    EXPECT_EQ(c[5].color.r, 1.0f);  // Top
}

TEST_F(DrawListTest, UiBoxesFollowAnchorsPivotsOffsetsAndScale) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot;
        Vec3 pos;
        Vec2 sizeDelta;
        Vec3 scale;
        float x, y, w, h;  // pixels, top-left origin
    } cases[] = {
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0, 0}, {100, 50}, {1, 1, 1},
         310, 615, 100, 50},
        {"stretched over the parent with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0, 0},
         {-20, -40}, {1, 1, 1}, 10, 20, 700, 1240},
        {"top-left corner, pivot top-left, moved in", {0, 1}, {0, 1}, {0, 1}, {10, -20, 0},
         {200, 60}, {1, 1, 1}, 10, 20, 200, 60},
        {"a strip along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30, 0}, {0, 80}, {1, 1, 1},
         0, 1280 - 110, 720, 80},
        {"scaled about its pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0, 0}, {100, 100},
         {2, 0.5f, 1}, 360, 640 - 50, 200, 50},
    };
    // The parent box is the whole 720 × 1280 canvas. Anchors mark a part of it, sizeDelta is added
    // to that part's size, and the position moves the pivot with y upwards. With stretched anchors
    // a sizeDelta of (-20, -40) gives 700 × 1240, and the centred pivot splits the margins into 10
    // and 20. The strip starts 30 above the bottom and is 80 high, so its top is at 1280 - 110.
    // The scaled box keeps its lower-left pivot at (360, 640) and reaches up by 50.
    eng::Canvas* canvas = AddCanvas("HUD");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::GameObject* g =
            AddElement(&canvas->gameObject(), c.anchorMin, c.anchorMax, c.pivot, c.pos, c.sizeDelta);
        g->transform().SetLocalScale(c.scale);
        g->AddComponent<eng::Image>();
        const DrawCommand& cmd = Only();
        ExpectRect(cmd.dst, c.x, c.y, c.w, c.h);
        eng::Destroy(g);
    }
}

TEST_F(DrawListTest, AChildLaysOutInItsScaledParent) {
    eng::Canvas* canvas = AddCanvas("HUD");
    eng::GameObject* panel =
        AddElement(&canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100});
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    // The anchors are shares of the panel's own unscaled box: half of 200 by all of 100 is 100 ×
    // 100. The panel's scale of 0.5 then applies to the child too and gives 50 × 50 on screen.
    eng::GameObject* child = AddElement(panel, {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {});
    child->AddComponent<eng::Image>();
    // The panel covers 310..410 × 615..665 on screen at half scale; the child its left half.
    ExpectRect(Only().dst, 310, 615, 50, 50);
}

TEST_F(DrawListTest, AFilledImageShowsItsShareFromItsOrigin) {
    struct Case {
        const char* what;
        eng::FillMethod method;
        eng::FillOrigin origin;
        float amount;
        float x, y, w, h, u0, v0, u1, v1;
    } cases[] = {
        {"from the left", eng::FillMethod::Horizontal, eng::FillOrigin::LeftOrBottom, 0.25f,
         0, 0, 50, 100, 0, 0, 0.25f, 1},
        {"from the right", eng::FillMethod::Horizontal, eng::FillOrigin::RightOrTop, 0.25f,
         150, 0, 50, 100, 0.75f, 0, 1, 1},
        {"from the bottom", eng::FillMethod::Vertical, eng::FillOrigin::LeftOrBottom, 0.4f,
         0, 60, 200, 40, 0, 0.6f, 1, 1},
        {"from the top", eng::FillMethod::Vertical, eng::FillOrigin::RightOrTop, 0.4f,
         0, 0, 200, 40, 0, 0, 1, 0.4f},
        {"more than full is full", eng::FillMethod::Horizontal, eng::FillOrigin::LeftOrBottom,
         3.0f, 0, 0, 200, 100, 0, 0, 1, 1},
    };
    eng::Canvas* canvas = AddCanvas("HUD");
    // A fill cuts the box and the picture by the same share, so the picture is cropped and not
    // squeezed. A quarter from the right of a box 200 wide is 50 pixels starting at 150, showing u
    // from 0.75 to 1. v counts from the top, so 0.4 from the bottom starts at v 0.6 and y 60.
    // Amounts above 1 are held to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Anchors and pivot at the top-left corner put the box at (0, 0), so the expected numbers
        // are offsets within it.
        eng::GameObject* g = AddElement(&canvas->gameObject(), {0, 1}, {0, 1}, {0, 1}, {}, {200, 100});
        auto* img = g->AddComponent<eng::Image>();
        img->sprite = Tiny();
        img->type = eng::ImageType::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        const DrawCommand& cmd = Only();
        ExpectRect(cmd.dst, c.x, c.y, c.w, c.h);
        EXPECT_NEAR(cmd.u0, c.u0, 1e-5f);
        EXPECT_NEAR(cmd.v0, c.v0, 1e-5f);
        EXPECT_NEAR(cmd.u1, c.u1, 1e-5f);
        EXPECT_NEAR(cmd.v1, c.v1, 1e-5f);
        eng::Destroy(g);
    }
    // An empty fill draws nothing; a plain image ignores the amount.
    auto* img = AddElement(&canvas->gameObject(), {0, 0}, {1, 1}, {}, {}, {})->AddComponent<eng::Image>();
    img->type = eng::ImageType::Filled;
    img->fillAmount = 0.0f;
    list.Build();
    EXPECT_TRUE(list.commands().empty());
    img->type = eng::ImageType::Simple;
    // The amount is still 0 here, yet the simple image covers the whole canvas its anchors stretch
    // over.
    ExpectRect(Only().dst, 0, 0, 720, 1280);
}

TEST_F(DrawListTest, AReferenceResolutionScalesTheCanvas) {
    struct Case {
        int w, h;
        float match;
        float scale;
    } cases[] = {
        {720, 1280, 0.0f, 2.0f},   // twice the reference width
        {720, 1280, 1.0f, 2.0f},
        {1440, 1280, 0.0f, 4.0f},  // a wide screen, by width
        {1440, 1280, 1.0f, 2.0f},  // by height
        {1440, 1280, 0.5f, 2.8284271f},
    };
    eng::Canvas* canvas = AddCanvas("HUD");
    canvas->referenceResolution = {360, 640};
    eng::GameObject* g = AddElement(&canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {}, {100, 10});
    g->AddComponent<eng::Image>();
    auto* text = g->AddComponent<eng::Text>();
    text->text = "Score";
    // The width asks for w / 360 and the height for h / 640, and the match value blends the two by
    // ratio, not by sum. At 1440 × 1280 they ask for 4 and 2, and a match of 0.5 gives √(4 × 2) ≈
    // 2.828, where a plain average would give 3.
    for (const Case& c : cases) {
        eng::detail::SetScreenSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        list.Build();
        // The image and the text sit on the same object and give one command each, the image
        // first.
        ASSERT_EQ(list.commands().size(), 2u);
        EXPECT_NEAR(list.commands()[0].dst.w, 100 * c.scale, 1e-2f);
        // The element is centred and 100 units wide, so its left edge is half its scaled width
        // left of the middle: 720 / 2 - 50 × 2 = 260 in the first case.
        EXPECT_NEAR(list.commands()[0].dst.x, c.w / 2.0f - 50 * c.scale, 1e-2f);
        EXPECT_EQ(list.commands()[1].kind, DrawCommand::Kind::Text);
        EXPECT_NEAR(list.commands()[1].textScale, c.scale, 1e-4f);
        // The canvas's own box is the screen in canvas units.
        EXPECT_NEAR(canvas->rect()->Size().x, c.w / c.scale, 1e-2f);
    }
}

TEST_F(DrawListTest, ColoursFadeThroughTheGenericTween) {
    eng::SpriteRenderer* sr = AddSprite("Sprite", {0, 0, 0});
    auto* img = AddCanvas("HUD")->gameObject().AddComponent<eng::Image>();
    eng::Tween::To<eng::Color>([sr] { return sr->color; }, [sr](eng::Color c) { sr->color = c; },
                               {1, 0, 0, 0}, 0.5f, sr)
        .SetEase(eng::Ease::Linear);
    eng::Tween::To<float>([img] { return img->color.a; }, [img](float a) { img->color.a = a; },
                          0.0f, 0.5f, img)
        .SetEase(eng::Ease::Linear);
    // Tweens take their first step in the frame they are made, so this is a quarter second.
    engine.RunFrames(16, 1.0f / 60);
    list.Build();
    ASSERT_EQ(list.commands().size(), 2u);
    // The first of the 16 frames adds no time, so 15 / 60 = 0.25 of the 0.5 seconds has passed.
    // With linear easing, the green and alpha that started at 1 are halfway to 0.
    EXPECT_NEAR(list.commands()[0].color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(list.commands()[1].color.a, 0.5f, 1e-4f);
    // Now 31 / 60 of a second has passed, more than the 0.5 the tweens last, so both alphas have
    // reached 0.
    engine.RunFrames(16, 1.0f / 60);
    list.Build();
    EXPECT_TRUE(list.commands().empty());  // faded out: nothing left to draw
}

TEST_F(DrawListTest, EmptyTextsAndClearImagesDrawNothing) {
    eng::Canvas* canvas = AddCanvas("HUD");
    eng::GameObject* g = AddElement(&canvas->gameObject(), {0, 0}, {1, 1}, {}, {}, {});
    // The text component has no text set and the image has an alpha of 0, so neither gives a
    // command although their box fills the canvas.
    g->AddComponent<eng::Text>();
    g->AddComponent<eng::Image>()->color.a = 0.0f;
    list.Build();
    EXPECT_TRUE(list.commands().empty());
}

TEST_F(DrawListTest, CamerasTakeTheScreenSizeSoTouchesMapAsDrawn) {
    eng::detail::SetScreenSize(1000, 500);
    // A camera holds its own pixel size, which this call sets from the screen. Touch positions are
    // converted with that size, so it has to match the size used for drawing.
    eng::SyncCamerasToScreen();
    EXPECT_EQ(camera->pixelWidth, 1000);
    EXPECT_EQ(camera->pixelHeight, 500);
    // The world point under a pixel is where a sprite there is drawn.
    AddSprite("Sprite", {1, 1, 0});
    const DrawCommand& cmd = Only();
    // At 500 pixels high a world unit is 500 / 10 = 50 pixels, so the sprite's centre is drawn at
    // (550, 200) from the top left. ScreenToWorldPoint counts y from the bottom, hence 500 - 200 =
    // 300, and that maps back to (1, 1).
    const Vec3 w = camera->ScreenToWorldPoint({cmd.dst.x + cmd.dst.w / 2, 500 - (cmd.dst.y + cmd.dst.h / 2)});
    EXPECT_NEAR(w.x, 1.0f, 1e-4f);
    EXPECT_NEAR(w.y, 1.0f, 1e-4f);
}

TEST_F(DrawListTest, ACameraTaggedMainWinsOverTheFirstOne) {
    EXPECT_EQ(eng::MainCamera(), camera);
    auto* other = eng::CreateObject("Other")->AddComponent<eng::Camera>();
    // The tag decides although this camera was made later. Until then, with no tagged camera, the
    // first one serves.
    other->gameObject().tag = "MainCamera";
    EXPECT_EQ(eng::MainCamera(), other);
    // A disabled camera is passed over even when tagged, and the choice falls back to the untagged
    // one.
    other->SetEnabled(false);
    EXPECT_EQ(eng::MainCamera(), camera);
}

}  // namespace
