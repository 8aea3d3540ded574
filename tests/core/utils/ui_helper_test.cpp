/*
 * Checks the UI helpers: fitting an image's height to its picture, placing objects under a parent,
 * creating copies from a prefab, and loading a picture from an address. The loading tests replace
 * the network with a fake fetcher that holds the callback until the test answers. A test starts
 * the routine, answers, and runs a frame in which the routine sees the result. The fetcher and the
 * loading overlay are set on UIHelper itself, not on an object, so the fixture removes them
 * afterwards.
 */
#include "core/ui_helper.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

// Makes a sprite with a size but no pixels, which is enough for the fitting tests, as they depend
// on width and height.
std::shared_ptr<eng::Sprite> Picture(int w, int h) {
    auto s = std::make_shared<eng::Sprite>();
    s->picture = "pic";
    s->width = w;
    s->height = h;
    return s;
}

class UIHelperTest : public ::testing::Test {
protected:
    eng::Engine engine;
};

TEST_F(UIHelperTest, FitImageHeightKeepsTheWidthAndFollowsThePicture) {
    struct Case {
        int w, h;
        float boxWidth;
        float expectedHeight;  // 50 = unchanged
    };
    // The height is box width * picture height / picture width: 300 * 100 / 200 = 150. A width or
    // height of zero or less leaves the box as it was, which also avoids a division by zero.
    const Case cases[] = {
        {200, 100, 300, 150},
        {3, 7, 100, 100.0f * 7 / 3},  // a ratio below 1 must not truncate to 0
        {0, 100, 300, 50},            // no width: nothing changes
        {100, 0, 300, 50},
        {-4, 10, 300, 50},
    };
    for (const Case& c : cases) {
        auto* go = eng::CreateObject("image");
        auto* rect = go->AddComponent<eng::RectTransform>();
        rect->sizeDelta = {c.boxWidth, 50};
        auto* image = go->AddComponent<eng::Image>();
        image->sprite = Picture(c.w, c.h);
        UIHelper::FitImageHeight(image);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_FLOAT_EQ(rect->Size().x, c.boxWidth);
        EXPECT_FLOAT_EQ(rect->Size().y, c.expectedHeight);
    }
    // No picture, no box, no image: nothing happens.
    auto* bare = eng::CreateObject("bare")->AddComponent<eng::Image>();
    // Neither sprite nor RectTransform is present here. The next call has a sprite but still no
    // box, and the last has no image at all.
    UIHelper::FitImageHeight(bare);
    bare->sprite = Picture(10, 10);
    UIHelper::FitImageHeight(bare);
    UIHelper::FitImageHeight(nullptr);
}

TEST_F(UIHelperTest, FitImageHeightOnAStretchedBoxSetsTheTotalHeight) {
    auto* parent = eng::CreateObject("panel");
    parent->AddComponent<eng::RectTransform>()->sizeDelta = {400, 100};
    auto* go = eng::CreateObject("bar", parent);
    auto* rect = go->AddComponent<eng::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    // With anchors at the parent's corners, sizeDelta is added to the parent's 400 x 100. The 720
    // x 360 picture at width 360 needs a height of 180, so sizeDelta.y must become 180 - 100 = 80.
    // Writing 180 there would give a box 280 high.
    rect->sizeDelta = {-40, 0};  // 360 wide, 100 high
    auto* image = go->AddComponent<eng::Image>();
    image->sprite = Picture(720, 360);
    UIHelper::FitImageHeight(image);
    EXPECT_FLOAT_EQ(rect->Size().x, 360);
    EXPECT_FLOAT_EQ(rect->Size().y, 180);
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, 80);
}

TEST_F(UIHelperTest, PlaceUnderPositionsUiElementsAndPlainObjects) {
    auto* parent = eng::CreateObject("parent");
    // The parent is moved off the origin, so a mix-up of local and world positions would show in
    // the results.
    parent->transform().SetLocalPosition({10, 10, 0});
    struct Case {
        eng::Vec2 anchorMin, anchorMax;
        eng::Vec2 sizeAfter;
    };
    // The size offset is cleared when the anchors span the whole parent, with a small tolerance
    // for float error: 1e-6 still counts as 0, but 0.01 does not. Otherwise {30, 40} is kept.
    const Case cases[] = {
        {{0, 0}, {1, 1}, {0, 0}},                  // spans the parent: size offset cleared
        {{0, 1e-6f}, {1, 1}, {0, 0}},              // within the tolerance
        {{0, 0.01f}, {1, 1}, {30, 40}},            // not the whole parent
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {30, 40}},
    };
    for (const Case& c : cases) {
        auto* ui = eng::CreateObject("ui");
        auto* rect = ui->AddComponent<eng::RectTransform>();
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->sizeDelta = {30, 40};
        EXPECT_EQ(UIHelper::PlaceUnder(ui, {1, 2, 3}, {2, 2, 1}, parent, false), ui);
        EXPECT_EQ(ui->parent(), parent);
        EXPECT_EQ(ui->transform().localScale(), (eng::Vec3{2, 2, 1}));
        // A UI element takes the position as its anchored position; the plain object below takes
        // it as its local position.
        EXPECT_EQ(rect->anchoredPosition, (eng::Vec3{1, 2, 3}));
        EXPECT_EQ(rect->sizeDelta, c.sizeAfter);
    }
    auto* plain = eng::CreateObject("plain");
    UIHelper::PlaceUnder(plain, {1, 2, 3}, {1, 1, 1}, parent, false);
    EXPECT_EQ(plain->transform().localPosition(), (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(UIHelper::PlaceUnder(nullptr, {}, {1, 1, 1}, parent, false), nullptr);
}

TEST_F(UIHelperTest, InstantiateAtStartsTheCopyAtTheOriginWithoutRotation) {
    auto* parent = eng::CreateObject("parent");
    eng::Prefab prefab = [](eng::GameObject* p) {
        auto* g = eng::CreateObject("note", p);
        // Position and rotation are set to odd values so that the test can see them replaced: the
        // copy ends at {1, 0, 0}, not {6, 5, 5}, and unrotated.
        g->transform().SetLocalPosition({5, 5, 5});
        g->transform().SetLocalEulerAngles({0, 0, 45});
        g->AddComponent<eng::Image>();
        return g;
    };
    eng::GameObject* g = UIHelper::InstantiateAt(prefab, {1, 0, 0}, {3, 3, 3}, parent, false);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->parent(), parent);
    EXPECT_EQ(g->transform().localPosition(), (eng::Vec3{1, 0, 0}));
    EXPECT_EQ(g->transform().localEulerAngles(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(g->transform().localScale(), (eng::Vec3{3, 3, 3}));

    // Without a position, this form puts the copy at the origin with scale 1 and returns the
    // component asked for instead of the object.
    auto* image = UIHelper::InstantiateAt<eng::Image>(prefab, parent, false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->transform().localPosition(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(image->transform().localScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(UIHelper::InstantiateAt<eng::RectTransform>(prefab, {2, 0, 0}, parent, false),
              nullptr)
        << "the copy has no such component";
    // An empty prefab gives null instead of being called.
    EXPECT_EQ(UIHelper::InstantiateAt(eng::Prefab{}, {}, {1, 1, 1}, parent, false), nullptr);
}

// ---- Picture from an address ----

std::string BmpBytes(int w, int h) {
    // Draws a picture of one colour and saves it as BMP into memory, so that the loader gets real
    // picture data without a file or a network. Red is 10, which the download test looks for in
    // the first pixel byte.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
    // Holds 65536 bytes. The largest picture used here, 40 x 30 at 4 bytes a pixel, needs 4800
    // plus the header; a much larger one would not fit.
    std::vector<char> buf(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
    // The final 0 leaves the stream open, so its position can still be read. That position is the
    // number of bytes written, and it cuts the unused rest of the buffer off the result.
    SDL_SaveBMP_RW(s, rw, 0);
    auto size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return std::string(buf.data(), static_cast<std::size_t>(size));
}

// Answers requests when told to, like a web request finishing in a later frame.
class FakeFetcher : public PictureFetcher {
public:
    // Holds one request at a time: a second Fetch before an answer replaces the first callback,
    // though both addresses stay in urls.
    void Fetch(const std::string& url, std::function<void(PictureFetchResult)> done) override {
        urls.push_back(url);
        pending = std::move(done);
    }
    void Answer(PictureFetchResult r) {
        // The callback is moved out and pending cleared before the call, so a new Fetch made from
        // inside the callback is not wiped afterwards. With nothing pending, an answer does
        // nothing.
        auto done = std::move(pending);
        pending = nullptr;
        if (done) done(std::move(r));
    }
    std::vector<std::string> urls;
    std::function<void(PictureFetchResult)> pending;
};

class PictureFromAddressTest : public UIHelperTest {
protected:
    void SetUp() override {
        fetcher = std::make_shared<FakeFetcher>();
        UIHelper::SetPictureFetcher(fetcher);
        // Records shows and hides in order. The lambda captures the fixture, so TearDown must
        // remove it before the fixture is gone.
        UIHelper::SetLoadingOverlay([this](bool show) { overlay.push_back(show); });
        auto* go = eng::CreateObject("avatar");
        go->AddComponent<eng::RectTransform>()->sizeDelta = {200, 10};
        image = go->AddComponent<eng::Image>();
    }
    void TearDown() override {
        UIHelper::SetPictureFetcher(nullptr);
        UIHelper::SetLoadingOverlay(nullptr);
    }
    void Start(bool showLoading) {
        // Runs the routine on the image itself, so it ends with the image. It goes as far as the
        // request before StartRoutine returns, which is why tests can check the overlay or answer
        // without a frame.
        image->StartRoutine(UIHelper::LoadImageFromUrl(
            image->Self<eng::Image>(), "https://example.test/a.png", showLoading,
            [this] { ++completed; }, [this] { ++failed; }));
    }
    std::shared_ptr<FakeFetcher> fetcher;
    eng::Image* image = nullptr;
    std::vector<bool> overlay;
    int completed = 0, failed = 0;
};

TEST_F(PictureFromAddressTest, ADownloadedPictureBecomesTheImage) {
    Start(true);
    EXPECT_EQ(overlay, std::vector<bool>{true});
    engine.Frame(1.0f / 60);
    EXPECT_EQ(completed + failed, 0) << "waits for the request";
    // Answered between frames; the routine picks up the result in the next one.
    fetcher->Answer({true, "", BmpBytes(40, 30)});
    engine.Frame(1.0f / 60);
    ASSERT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->width, 40);
    EXPECT_EQ(image->sprite->height, 30);
    EXPECT_EQ(image->sprite->pixels.size(), 40u * 30u * 4u);
    EXPECT_EQ(image->sprite->pixels[0], 10);
    // The box is 200 wide and the picture 40 x 30, so the preferred height is 200 / 40 * 30 = 150.
    EXPECT_FLOAT_EQ(image->preferredHeight, 200.0f / 40 * 30);
    EXPECT_EQ(fetcher->urls, std::vector<std::string>{"https://example.test/a.png"});
}

TEST_F(PictureFromAddressTest, FailuresGoToOnFail) {
    struct Case {
        const char* what;
        PictureFetchResult result;
    };
    // The first case fails in the request itself. The other two report success but carry bytes
    // that do not decode to a picture, and must end in the same way.
    const Case cases[] = {
        {"request error", {false, "timeout", ""}},
        {"not a picture", {true, "", "<html>nope</html>"}},
        {"empty body", {true, "", ""}},
    };
    for (const Case& c : cases) {
        // All cases share one fixture, so results of the previous one are cleared first.
        completed = failed = 0;
        overlay.clear();
        image->sprite = nullptr;
        Start(false);
        fetcher->Answer(c.result);
        engine.Frame(1.0f / 60);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(image->sprite, nullptr);
        EXPECT_TRUE(overlay.empty()) << "no loading overlay was asked for";
    }
}

TEST_F(PictureFromAddressTest, NoFetcherOrAGoneImageFails) {
    UIHelper::SetPictureFetcher(nullptr);
    Start(true);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(failed, 1);
    // The overlay is hidden again even though no request could be made.
    EXPECT_EQ(overlay, (std::vector<bool>{true, false}));

    // The image goes away while the request runs; the routine runs on another component.
    UIHelper::SetPictureFetcher(fetcher);
    failed = 0;
    // The routine needs a runner that outlives the image. On the image's own component it would
    // end with it, and neither callback would run.
    auto* runner = eng::CreateObject("runner")->AddComponent<eng::RectTransform>();
    runner->StartRoutine(UIHelper::LoadImageFromUrl(image->Self<eng::Image>(), "u", false,
                                                    [this] { ++completed; },
                                                    [this] { ++failed; }));
    eng::Destroy(&image->gameObject());
    // The answer is a valid picture, so the failure counted below comes from the missing image
    // alone.
    fetcher->Answer({true, "", BmpBytes(2, 2)});
    engine.Frame(1.0f / 60);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 1);
}

}  // namespace
