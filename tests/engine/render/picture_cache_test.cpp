/*
 * Checks reading a PNG's size from its header, keeping loaded pictures and cutting sprite sheets
 * into frames. The pictures are built by PngHead as bare headers without pixels, which is enough
 * because headless loading reads only the size. The fixture points the content root at a scratch
 * folder and clears the cache before and after each test, since both outlive a single test.
 */
#include "engine/render/picture_cache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/resources/resources.h"
#include "support/scratch_folder.h"

namespace {

std::string PngHead(int w, int h) {
    // The explicit length keeps the zero bytes, at which the string would otherwise end: 8 of
    // signature, 4 of chunk length and 4 of chunk type. Two big-endian sizes then bring the head
    // to 24 bytes.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int v : {w, h})
        for (int shift : {24, 16, 8, 0}) s += static_cast<char>((v >> shift) & 0xFF);
    return s;
}

TEST(PngSize, ReadsTheHeaderAndRefusesOthers) {
    int w = 0, h = 0;
    EXPECT_TRUE(eng::ReadPngSize(PngHead(300, 20), &w, &h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 20);
    // In turn: no width, a side too long, a head cut after the width, and a wrong signature on a
    // text that is long enough.
    for (const std::string& bad : {PngHead(0, 5), PngHead(9000, 5), PngHead(5, 5).substr(0, 20),
                                   std::string("GIF89a") + std::string(20, '\0')})
        EXPECT_FALSE(eng::ReadPngSize(bad, &w, &h));
}

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SetContentRoot(dir.path());
        eng::ClearPictureCache();
        std::filesystem::create_directories(dir / "Art");
        std::ofstream(dir / "Art/a.png", std::ios::binary) << PngHead(64, 32);
        std::ofstream(dir / "Art/text.png") << "not a picture at all, only words";
    }
    void TearDown() override {
        eng::ClearPictureCache();
        eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
    }
    test_support::ScratchFolder dir;
};

TEST_F(PictureCacheTest, LoadsEachPictureOnce) {
    auto a = eng::LoadPicture("Art/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->picture, "Art/a.png");
    EXPECT_EQ(a->width, 64);
    EXPECT_TRUE(a->pixels.empty()) << "headless only the size is read";
    // Comparing the pointers proves that both spellings of the name share one cached picture.
    EXPECT_EQ(eng::LoadPicture("Art/a.png"), a);
    std::string error;
    EXPECT_FALSE(eng::LoadPicture("Art/none", &error));
    EXPECT_NE(error.find("missing picture"), std::string::npos);
    EXPECT_FALSE(eng::LoadPicture("Art/text", &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos);
    EXPECT_FALSE(eng::LoadPicture("../Art/a", &error));
}

TEST_F(PictureCacheTest, SheetFramesArePartsOfOnePicture) {
    std::ofstream(dir / "Art/s.sheet.json") << R"({"picture": "Art/a.png", "width": 64,
        "height": 32, "frames": {"one": [0, 0, 32, 32], "two": [32, 0, 32, 32]}})";
    auto sheet = eng::LoadSpriteSheet("Art/s");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(eng::LoadSpriteSheet("Art/s"), sheet);
    auto two = sheet->Frame("two");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->picture, "Art/a.png");
    // Frame "two" starts at x 32 of 64, hence u from 0.5 to 1.
    EXPECT_FLOAT_EQ(two->u0, 0.5f);
    EXPECT_FLOAT_EQ(two->u1, 1.0f);
    EXPECT_EQ(two->width, 32);
    EXPECT_EQ(sheet->Frame("three"), nullptr);

    std::string error;
    // The first frame would end at 40 + 32 = 72, past the width of 64.
    for (const char* bad : {
             R"({"picture": "p", "width": 64, "height": 32, "frames": {"x": [40, 0, 32, 32]}})",
             R"({"picture": "p", "width": 64, "height": 32, "frames": {"x": [0, 0, "w", 32]}})",
             R"({"picture": "p", "width": -1, "height": 32, "frames": {}})",
             R"({"width": 64, "height": 32, "frames": {}})", "[1"}) {
        EXPECT_EQ(eng::SpriteSheet::FromIndex(bad, &error), nullptr) << bad;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
