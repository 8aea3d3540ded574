// The SDL renderer drawing into an off-screen surface: pixels where the draw list puts them,
// tints, flips, texts, the screenshot file, and the engine's step 9.
#include "engine/desktop/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/base/log.h"
#include "engine/render/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/shapes.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "engine/resources/resources.h"
#include "support/scratch_folder.h"
#include "support/test_names.h"

namespace {

struct Rgba {
    int r, g, b, a;
};

// A screenshot read back into memory. Converting to RGBA32 gives At the same byte order whatever
// format the file was loaded in. If loading fails s_ stays null, so check ok() before asking for
// sizes or pixels.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (loaded) {
            s_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (s_) SDL_FreeSurface(s_);
    }
    bool ok() const { return s_ != nullptr; }
    int w() const { return s_->w; }
    int h() const { return s_->h; }
    // Steps by pitch because rows may be padded. The coordinates are not checked and must lie
    // inside the picture.
    Rgba At(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    SDL_Surface* s_ = nullptr;
};

// Compares red, green and blue only; alpha is ignored. The tolerance leaves room for rounding in
// blending and scaling.
void ExpectColour(Rgba got, Rgba want, int tolerance = 3) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

// Gives each test an engine and a 200 x 100 off-screen renderer with a black clear colour. The
// renderer pointer is only borrowed: ownership goes to eng::SetRenderer, and the engine's teardown
// replaces the renderer, so the pointer must not be used after that.
class SdlRendererTest : public ::testing::Test {
protected:
    eng::Engine engine;
    test_support::ScratchFolder scratch;
    eng::SdlRenderer* renderer = nullptr;

    void SetUp() override {
        std::string error;
        auto r = eng::SdlRenderer::Create({.width = 200, .height = 100, .offscreen = true}, &error);
        ASSERT_TRUE(r) << error;
        // Taken before the move below, which leaves r empty.
        renderer = r.get();
        renderer->clearColor = {0, 0, 0, 1};
        eng::SetRenderer(std::move(r));
    }

    // Saves the scene as it stands and reads it back; tests call it without running a frame first.
    // Each call overwrites the same file, but earlier pictures stay valid because their pixels are
    // already in memory.
    Picture Shot() {
        const auto file = scratch.path() / "shot.png";
        std::string error;
        EXPECT_TRUE(renderer->SaveScreenshot(file, &error)) << error;
        return Picture(file);
    }

    eng::Canvas* Hud() { return eng::CreateObject("HUD")->AddComponent<eng::Canvas>(); }

    // Makes a UI box measured in pixels from the top left corner of its parent. Anchors and pivot
    // all sit at the top left, and y is negated because UI coordinates run upwards. Box(parent,
    // 10, 20, 50, 30) covers columns 10 to 59 and rows 20 to 49.
    eng::GameObject* Box(eng::GameObject* parent, float x, float y, float w, float h) {
        eng::GameObject* g = eng::CreateObject("Box", parent);
        auto* rt = g->AddComponent<eng::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->anchoredPosition = {x, -y, 0};
        rt->sizeDelta = {w, h};
        return g;
    }
};

TEST_F(SdlRendererTest, TheScreenTakesTheSurfaceSize) {
    EXPECT_EQ(eng::Screen::width(), 200);
    EXPECT_EQ(eng::Screen::height(), 100);
    EXPECT_TRUE(renderer->software());
}

TEST_F(SdlRendererTest, ImagesFillTheirBoxesOverTheClearColour) {
    renderer->clearColor = {0, 0, 1, 1};
    eng::Canvas* hud = Hud();
    Box(&hud->gameObject(), 10, 20, 50, 30)->AddComponent<eng::Image>()->color = {1, 0, 0, 1};
    auto* half = Box(&hud->gameObject(), 100, 0, 100, 100)->AddComponent<eng::Image>();
    // Half of white over the blue clear colour gives 0.5 in red and green, about 128, and leaves
    // blue at full.
    half->color = {1, 1, 1, 0.5f};
    Picture p = Shot();
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.w(), 200);
    ExpectColour(p.At(5, 5), {0, 0, 255, 255});
    ExpectColour(p.At(10, 20), {255, 0, 0, 255});   // the box's first pixel
    ExpectColour(p.At(59, 49), {255, 0, 0, 255});   // and its last
    ExpectColour(p.At(60, 50), {0, 0, 255, 255});
    ExpectColour(p.At(150, 50), {128, 128, 255, 255}, 4);  // half white over blue
}

TEST_F(SdlRendererTest, SpritesAreTintedFlippedAndPlacedThroughTheCamera) {
    auto* cam = eng::CreateObject("Camera")->AddComponent<eng::Camera>();
    cam->orthographicSize = 1.0f;  // 50 pixels a world unit on a 100-pixel-high screen
    eng::PixelCanvas pc(2, 1);
    pc.FillRect(0, 0, 1, 1, {1, 0, 0, 1});
    pc.FillRect(1, 0, 1, 1, {1, 1, 1, 1});
    auto* sr = eng::CreateObject("Sprite")->AddComponent<eng::SpriteRenderer>();
    sr->sprite = pc.ToSprite();
    sr->size = {1, 0.5f};
    // One unit left of the middle is 50 pixels, so the centre lies at x 50. The size of 1 by 0.5
    // units makes 50 by 25 pixels.
    sr->transform().SetPosition({-1, 0, 0});
    sr->color = {1, 1, 0, 1};  // yellow tint: white stays yellow, red stays red
    {
        Picture p = Shot();
        ASSERT_TRUE(p.ok());
        // The sprite covers x 25..75, y 37.5..62.5; its left half red, its right half yellow.
        ExpectColour(p.At(35, 50), {255, 0, 0, 255}, 8);
        ExpectColour(p.At(65, 50), {255, 255, 0, 255}, 8);
        ExpectColour(p.At(100, 50), {0, 0, 0, 255});
        ExpectColour(p.At(50, 30), {0, 0, 0, 255});
    }
    // Flipping mirrors the picture inside the same rectangle, so the two samples trade colours
    // while the sprite stays in place.
    sr->flipX = true;
    Picture p = Shot();
    ExpectColour(p.At(35, 50), {255, 255, 0, 255}, 8);
    ExpectColour(p.At(65, 50), {255, 0, 0, 255}, 8);
}

TEST_F(SdlRendererTest, AFilledImageShowsOnlyItsShareOfThePicture) {
    eng::PixelCanvas pc(4, 1);
    pc.FillRect(0, 0, 2, 1, {0, 1, 0, 1});
    pc.FillRect(2, 0, 2, 1, {1, 0, 0, 1});
    auto* img = Box(&Hud()->gameObject(), 0, 0, 200, 100)->AddComponent<eng::Image>();
    img->sprite = pc.ToSprite();
    img->type = eng::ImageType::Filled;
    img->fillOrigin = eng::FillOrigin::RightOrTop;
    // Half the fill from the right covers columns 100 to 199 and leaves the rest at the clear
    // colour. The picture must be cut and not squeezed: squeezed into that half, its green and red
    // would meet at x 150, where the sample expects plain red.
    img->fillAmount = 0.5f;
    Picture p = Shot();
    ExpectColour(p.At(50, 50), {0, 0, 0, 255});
    ExpectColour(p.At(150, 50), {255, 0, 0, 255}, 8);  // the right half of the picture
}

TEST_F(SdlRendererTest, TextsDrawInTheirColourInsideTheirBoxAndAreRenderedOnce) {
    auto* text = Box(&Hud()->gameObject(), 0, 0, 200, 100)->AddComponent<eng::Text>();
    text->text = "WWW";
    text->fontSize = 40;
    text->color = {0, 1, 0, 1};
    text->alignment = eng::TextAnchor::MiddleCenter;
    // Counts the pixels with strong green in columns x0 up to but not including x1, over the full
    // height.
    auto count = [](const Picture& p, int x0, int x1) {
        int lit = 0;
        for (int y = 0; y < p.h(); ++y)
            for (int x = x0; x < x1; ++x) lit += p.At(x, y).g > 128 ? 1 : 0;
        return lit;
    };
    Picture centred = Shot();
    EXPECT_GT(count(centred, 60, 140), 200);
    // Empty margins on both sides show that the text is centred, not merely that it reaches the
    // middle.
    EXPECT_EQ(count(centred, 0, 20) + count(centred, 180, 200), 0);
    ExpectColour(centred.At(0, 0), {0, 0, 0, 255});
    text->alignment = eng::TextAnchor::MiddleLeft;
    Picture left = Shot();
    EXPECT_GT(count(left, 0, 20), 0);
    EXPECT_EQ(count(left, 180, 200), 0);
    // One rendered string serves every frame and every colour.
    for (int i = 0; i < 5; ++i) {
        // Green stays at full while blue changes each frame. If colour were part of what
        // identifies a rendered string, the count below would grow past one.
        text->color = {0, 1, static_cast<float>(i) / 5, 1};
        engine.Frame(1.0f / 60);
    }
    EXPECT_EQ(renderer->cachedTexts(), 1u);
}

TEST_F(SdlRendererTest, StringsNoLongerDrawnAreDropped) {
    auto* text = Box(&Hud()->gameObject(), 0, 0, 200, 100)->AddComponent<eng::Text>();
    // Each frame draws a new string and abandons the previous one. With 300 strings made, a count
    // of at most 200 means old ones were dropped, and at least one must remain for the string
    // still shown.
    for (int i = 0; i < 300; ++i) {
        text->text = "Score:" + std::to_string(i);
        engine.Frame(1.0f / 60);
    }
    EXPECT_LE(renderer->cachedTexts(), 200u);
    EXPECT_GE(renderer->cachedTexts(), 1u);
}

TEST_F(SdlRendererTest, AMissingPictureIsSkippedWithALogLine) {
    // Must exist before the first drawing, because that is when the line is logged.
    eng::LogCapture log;
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->picture = "no/such/picture";
    auto* img = Box(&Hud()->gameObject(), 0, 0, 200, 100)->AddComponent<eng::Image>();
    img->sprite = sprite;
    Picture p = Shot();
    ExpectColour(p.At(100, 50), {0, 0, 0, 255});
    // A second drawing after the one in Shot: a renderer that looked the picture up again would
    // log another line.
    engine.Frame(1.0f / 60);
    int lines = 0;
    for (const auto& [level, line] : log.Lines())
        lines += line.find("no/such/picture") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);  // looked up once, not every frame
}

// Pictures stretched past the screen's edges are scaled only where they show, and those at their
// own size copied only where they show; opaque ones are copied without blending, and the screen is the one SDL drew when given everything whole.
struct StretchScene {
    // One case for the parameterised test below. The picture size comes last with defaults, so
    // scenes that are scaled can leave it out; the unscaled ones give 300 x 150, which matches 6 x
    // 3 units at 50 pixels each.
    const char* name;
    eng::Vec2 size;      // world units (50 pixels each)
    eng::Vec3 position;
    bool opaque;
    float alpha;
    bool flipY;
    int pictureW = 16, pictureH = 8;
};

class StretchedPictureTest : public SdlRendererTest,
                             public ::testing::WithParamInterface<StretchScene> {};

// Builds a picture in which misplacement shows: the gradient reveals shifts and flips in y, the
// off-centre boxes shifts in x. With opaque set every pixel has alpha 1; otherwise the gradient
// and the white box are partly see-through. The boxes keep their place and size whatever w and h
// are.
std::shared_ptr<const eng::Sprite> Banded(bool opaque, int w = 16, int h = 8) {
    eng::PixelCanvas pc(w, h);
    pc.FillVerticalGradient({0.9f, 0.2f, 0.1f, opaque ? 1.0f : 0.6f}, {0.1f, 0.3f, 0.9f, 1});
    pc.FillRect(3, 0, 10, 8, {1, 1, 1, opaque ? 1.0f : 0.8f});
    pc.FillRect(6, 2, 4, 3, {0.2f, 0.9f, 0.2f, 1});
    return pc.ToSprite();
}

// Draws one scene twice, first with directBlits on as the reference and then with it off, and
// compares the screenshots pixel by pixel. Nothing in the scene may change between the two shots,
// or the difference would no longer come from the drawing path.
TEST_P(StretchedPictureTest, DrawsTheSamePictureAsSdlGivenItWhole) {
    const StretchScene& scene = GetParam();
    renderer->clearColor = {0.2f, 0.1f, 0.3f, 1};
    auto* cam = eng::CreateObject("Camera")->AddComponent<eng::Camera>();
    cam->orthographicSize = 1.0f;
    auto* under = eng::CreateObject("Under")->AddComponent<eng::SpriteRenderer>();
    under->sprite = Banded(false);
    under->size = {1.5f, 1.5f};
    // Drawn first, so that the stretched picture blends over varied colours and not just over the
    // flat clear colour.
    under->sortingOrder = -1;
    auto* sr = eng::CreateObject("Stretched")->AddComponent<eng::SpriteRenderer>();
    sr->sprite = Banded(scene.opaque, scene.pictureW, scene.pictureH);
    sr->size = scene.size;
    sr->transform().SetPosition(scene.position);
    sr->color = {1, 0.8f, 0.9f, scene.alpha};
    sr->flipY = scene.flipY;
    renderer->directBlits = true;
    Picture whole = Shot();
    renderer->directBlits = false;
    Picture clipped = Shot();
    ASSERT_TRUE(whole.ok() && clipped.ok());
    // Keeps the largest difference of any colour channel over all 20000 pixels, so a mismatch
    // gives one failure instead of thousands.
    int worst = 0;
    for (int y = 0; y < whole.h(); ++y)
        for (int x = 0; x < whole.w(); ++x) {
            const Rgba a = whole.At(x, y), b = clipped.At(x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_LE(worst, 2) << scene.name;  // blends rounded a little differently
    // Read after the second shot, so it concerns the clipped drawing: no blit may be larger than
    // the 200 x 100 screen.
    EXPECT_LE(renderer->largestBlit().w, 200) << scene.name;
    EXPECT_LE(renderer->largestBlit().h, 100) << scene.name;
}

// At 50 pixels a unit, the 4.6 x 2.4 backdrop is 230 x 120 pixels; shifted by 5 pixels right and
// down it spans x -10 to 220 and y -5 to 115, past every edge. The offset 0.113 is 5.65 pixels, so
// the unscaled picture does not start on a whole pixel. Scene names contain spaces, which
// GoogleTest does not accept in case names, so they go through CaseName.
INSTANTIATE_TEST_SUITE_P(
    Scenes, StretchedPictureTest,
    ::testing::Values(
        StretchScene{"a strip past the top and bottom", {0.6f, 9.0f}, {0.3f, 1.2f, 0}, false, 0.7f, false},
        StretchScene{"an opaque backdrop past every edge", {4.6f, 2.4f}, {0.1f, -0.1f, 0}, true, 1.0f, false},
        StretchScene{"an opaque picture seen through", {4.6f, 2.4f}, {0, 0, 0}, true, 0.5f, false},
        StretchScene{"a flipped cap past the left edge", {1.2f, 0.8f}, {-1.9f, 0.2f, 0}, false, 1.0f, true},
        StretchScene{"a picture wholly on the screen", {1.0f, 1.2f}, {0.4f, 0.1f, 0}, true, 1.0f, false},
        StretchScene{"an unscaled backdrop past every edge", {6.0f, 3.0f}, {0.113f, -0.07f, 0}, true, 1.0f, false, 300, 150},
        StretchScene{"an unscaled flipped picture past the right edge", {6.0f, 3.0f}, {2.51f, 0.33f, 0}, false, 0.9f, true, 300, 150}),
    [](const auto& info) { return test_support::CaseName(info.param.name); });

TEST_F(SdlRendererTest, AStretchThatStaysTheSameIsScaledOnceAndAGiantOneOnlyWhereItShows) {
    auto* cam = eng::CreateObject("Camera")->AddComponent<eng::Camera>();
    cam->orthographicSize = 1.0f;
    auto* sr = eng::CreateObject("Hold")->AddComponent<eng::SpriteRenderer>();
    sr->sprite = Banded(false);
    // 25 x 150 pixels, taller than the screen, and unchanged over the five frames below.
    sr->size = {0.5f, 3.0f};
    for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(renderer->cachedStretches(), 1u);
    // A hold a million screens long moving down: one kept texture, redrawn where it shows.
    sr->size = {0.5f, 2.0e6f};
    for (int i = 0; i < 5; ++i) {
        // Moves down one unit, 50 pixels, each frame. The strip is 100 million pixels long, so it
        // crosses the whole screen height at every step while the part shown keeps changing.
        sr->transform().SetPosition({0, -static_cast<float>(i), 0});
        engine.Frame(1.0f / 60);
        EXPECT_LE(renderer->largestBlit().w, 200);
        EXPECT_LE(renderer->largestBlit().h, 100);
    }
    // Still one: neither the new size nor the five positions left further textures behind.
    EXPECT_EQ(renderer->cachedStretches(), 1u);
    Picture p = Shot();
    // The clear colour is black, so a sum over 100 means the strip was really drawn here.
    EXPECT_GT(p.At(100, 50).r + p.At(100, 50).g + p.At(100, 50).b, 100);
}

// A kept stretch texture freed by one picture and taken by the next must be of the next one's
// pixel format: a picture without alpha (a three-byte PNG) after one made at run time would
// otherwise show with red and blue swapped.
TEST_F(SdlRendererTest, AKeptStretchIsReusedOnlyForAPictureOfItsOwnPixelFormat) {
    // The content root is global, so the previous one is kept and put back before the last check.
    const std::filesystem::path previousRoot = eng::ContentRoot();
    eng::SetContentRoot(scratch.path());
    SDL_Surface* flat = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_TRUE(flat);
    SDL_FillRect(flat, nullptr, SDL_MapRGB(flat->format, 230, 20, 10));
    ASSERT_EQ(IMG_SavePNG(flat, (scratch.path() / "flat.png").string().c_str()), 0);
    SDL_FreeSurface(flat);

    auto* cam = eng::CreateObject("Camera")->AddComponent<eng::Camera>();
    cam->orthographicSize = 1.0f;
    auto* sr = eng::CreateObject("Backdrop")->AddComponent<eng::SpriteRenderer>();
    // A picture made at run time goes first, so that a stretch texture in its pixel format exists
    // before the file's picture needs one.
    sr->sprite = Banded(true);
    sr->size = {3.0f, 3.0f};  // past the screen's edges: stretched by the renderer's own path
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
    // Without a kept stretch there would be nothing to reuse, and the rest of the test would prove
    // nothing.
    ASSERT_EQ(renderer->cachedStretches(), 1u);
    auto picture = std::make_shared<eng::Sprite>();
    // Only the name and size are set. With no pixels of its own, the sprite has to be loaded from
    // flat.png under the scratch root.
    picture->picture = "flat";
    picture->width = picture->height = 8;
    sr->sprite = picture;
    engine.Frame(1.0f / 60);
    // The colour is copied out before the temporary screenshot is freed at the end of this
    // statement.
    const Rgba centre = Shot().At(100, 50);
    eng::SetContentRoot(previousRoot);
    // With red and blue swapped this would read about 10, 20, 230, far outside the tolerance.
    ExpectColour(centre, {230, 20, 10, 255});
}

// Counts Draw calls through a pointer to the test's own integer, because the renderer itself is
// gone by the time the count is checked.
class CountingRenderer : public eng::Renderer {
public:
    explicit CountingRenderer(int* draws) : draws_(draws) {}
    const char* name() const override { return "counting"; }
    void Draw() override { ++*draws_; }

private:
    int* draws_;
};

TEST(EngineDrawing, EveryFrameDrawsOnceAndTeardownGoesBackToTheNullRenderer) {
    int draws = 0;
    {
        // The inner block ends the engine's life before the last checks, which look at what its
        // teardown leaves behind.
        eng::Engine engine;
        EXPECT_STREQ(eng::CurrentRenderer().name(), "null");
        eng::SetRenderer(std::make_unique<CountingRenderer>(&draws));
        engine.RunFrames(3);
        // Moves the screen off its default size, so that the width check at the end can only pass
        // if teardown resets it.
        eng::detail::SetScreenSize(10, 10);
    }
    EXPECT_EQ(draws, 3);
    EXPECT_STREQ(eng::CurrentRenderer().name(), "null");
    EXPECT_EQ(eng::Screen::width(), eng::Screen::kDefaultWidth);
}

}  // namespace
