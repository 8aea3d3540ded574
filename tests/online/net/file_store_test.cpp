// The file store in the data folder: texts, names that are refused, and pictures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/log.h"
#include "online/image_downloader.h"
#include "store_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using FileStoreTest = StoreFixture;

TEST_F(FileStoreTest, TextsAreReadWrittenAndReplacedWhole) {
    eng::LogCapture log;
    // A missing file and an empty one both read as "", so callers can tell them apart only by
    // isFileExist or by the logged error.
    EXPECT_EQ(ImageDownloader::loadText("/none.json"), "");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "none.json"));

    // Written past the class under test, so this part checks reading alone.
    ASSERT_TRUE(eng::WriteFileAtomic(folder / "empty.json", ""));
    EXPECT_TRUE(ImageDownloader::isFileExist("/empty.json"));
    EXPECT_EQ(ImageDownloader::loadText("/empty.json"), "");

    EXPECT_TRUE(ImageDownloader::writeText("/song.json", "a longer first text"));
    // The second text is shorter on purpose. Writing over the old bytes without cutting the file
    // would leave "bblonger first text".
    EXPECT_TRUE(ImageDownloader::writeText("/song.json", "bb"));
    EXPECT_EQ(ImageDownloader::loadText("/song.json"), "bb");
    EXPECT_EQ(ImageDownloader::loadText("song.json"), "bb");  // the leading "/" is optional
    EXPECT_TRUE(ImageDownloader::isFileExist("song.json"));
    EXPECT_FALSE(ImageDownloader::isFileExist("/other.json"));
    EXPECT_THAT(Listing(), ElementsAre("empty.json", "song.json"));  // no temporary left
}

TEST_F(FileStoreTest, AFailedWriteReportsFalseAndLeavesWhatWasThere) {
    // A folder that already has the target's name makes the write fail, as a file cannot take its
    // place.
    std::filesystem::create_directory(folder / "dir.json");
    eng::LogCapture log;
    EXPECT_FALSE(ImageDownloader::writeText("/dir.json", "x"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "dir.json"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.json"));
    // The folder is the only entry, so the failed write left no temporary behind either.
    EXPECT_THAT(Listing(), ElementsAre("dir.json"));
}

TEST_F(FileStoreTest, NamesThatCouldLeaveTheFolderAreRefused) {
    using namespace std::string_literals;
    // The s suffix matters for the name with a zero byte: as a plain C string it would end there
    // and become "x", an acceptable name. "//x.json" is refused because only one leading "/" is
    // optional, and "/.." because ".." remains after it.
    for (const std::string& name : {"../x.json"s, "/../x.json"s, "a/b.json"s, "/a/b.json"s,
                                    "a\\b.json"s, "x\0y.json"s, ""s, "/"s, "."s, ".."s, "/.."s,
                                    "//x.json"s}) {
        // A new capture for each name, so that an earlier refusal cannot satisfy the check for a
        // later one.
        eng::LogCapture log;
        EXPECT_FALSE(ImageDownloader::IsStoreName(name)) << name;
        EXPECT_FALSE(ImageDownloader::writeText(name, "x")) << name;
        EXPECT_EQ(ImageDownloader::loadText(name), "") << name;
        EXPECT_FALSE(ImageDownloader::isFileExist(name)) << name;
        EXPECT_EQ(ImageDownloader::loadSprite(name), nullptr) << name;
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "refused")) << name;
    }
    EXPECT_THAT(Listing(), IsEmpty());
    // Dots inside a longer name are fine: "a..b.json" passes while ".." alone does not.
    for (const char* name : {"song.json", "/song.json", "a..b.json", "with space.png"})
        EXPECT_TRUE(ImageDownloader::IsStoreName(name)) << name;
}

TEST_F(FileStoreTest, SpritesComeFromPngAndJpegFilesOnly) {
    struct Case {
        const char* name;
        std::string bytes;
        int width;  // 0: no sprite
        bool logged;
    };
    const std::string bmp = "BM" + std::string(60, '\0');
    // An empty file gives no sprite but logs no error, unlike a missing one. "garbage.png" carries
    // a correct PNG signature, so it gets past a look at the first bytes and has to fail in
    // decoding. "old.bmp" begins with the BMP marker, a format that is refused here.
    const std::vector<Case> cases = {
        {"missing.png", "", 0, true},  // (not written)
        {"empty.png", "", 0, false},
        {"pic.png", Png(4, 3), 4, false},
        {"photo.jpg", Jpeg(8, 6), 8, false},
        {"garbage.png", "\x89PNG\r\n\x1a\n this is not the rest of a picture", 0, true},
        {"old.bmp", bmp, 0, true},
    };
    for (const Case& c : cases) {
        if (std::string(c.name) != "missing.png") {
            ASSERT_TRUE(eng::WriteFileAtomic(folder / c.name, c.bytes));
        }
        eng::LogCapture log;
        const auto sprite = ImageDownloader::loadSprite(std::string("/") + c.name);
        EXPECT_EQ(sprite ? sprite->width : 0, c.width) << c.name;
        EXPECT_EQ(log.Contains(eng::LogLevel::Error, c.name), c.logged) << c.name;

        // A new Image for each row, so a sprite found in it can only come from this load.
        eng::Image image;
        EXPECT_EQ(ImageDownloader::loadImage(image, std::string("/") + c.name), c.width > 0) << c.name;
        EXPECT_EQ(image.sprite != nullptr, c.width > 0) << c.name;
    }
    // loadImage joins the name without a separator: without its "/" it is refused.
    eng::Image image;
    // pic.png was written by the loop above, so this failure comes from the name and not from a
    // missing file.
    EXPECT_FALSE(ImageDownloader::loadImage(image, "pic.png"));
    EXPECT_EQ(image.sprite, nullptr);
}

}  // namespace
