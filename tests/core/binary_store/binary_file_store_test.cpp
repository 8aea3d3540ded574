/*
 * Saves lists of strings through the one BinaryFileStore instance, loads them back and compares,
 * and separately pins the byte layout with EncodeStringList and DecodeStringList. The fixture
 * points the global data folder at a scratch folder, so files can be counted, damaged or replaced
 * by folders without touching the previous data folder. A load returns an optional, and the tests
 * expect nothing, not an empty list, for a missing, refused or damaged file.
 */
#include "core/binary_file_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/store/files.h"
#include "support/scratch_folder.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;
using List = std::vector<std::string>;

class BinaryStore : public testing::Test {
protected:
    void SetUp() override {
        previous_ = eng::DataFolder();
        // The data folder sits one level below the scratch folder, so a name such as "../escape"
        // would land inside folder_, where a test can look for it.
        eng::SetDataFolder(folder_ / "data");
        fs::create_directories(eng::DataFolder());
    }
    void TearDown() override { eng::SetDataFolder(previous_); }
    BinaryFileStore& store() { return BinaryFileStore::Instance(); }
    void PutRaw(const std::string& file, const std::string& bytes) {
        std::ofstream(eng::DataFolder() / file, std::ios::binary) << bytes;
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_.path() / "data"))
            names.push_back(e.path().filename());
        // directory_iterator has no set order, so the names are sorted to compare with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    test_support::ScratchFolder folder_;
    fs::path previous_;
};

TEST_F(BinaryStore, ListsRoundTrip) {
    List big;
    for (int i = 0; i < 1000; ++i) big.push_back("song-" + std::to_string(i));
    // An empty list and a list holding one empty string must stay different. The s suffix keeps
    // the zero byte and the text after it; a plain literal would be cut there.
    const List cases[] = {
        {},
        {""},
        {"a", "", "b"},
        {"tutorial", "bopeebo", "fresh"},
        {"Vi\xE1\xBB\x87t", "\xF0\x9F\x8E\xB5", "with\0nul"s, "a,b,c"},
        big,
    };
    for (const List& list : cases) {
        std::string error;
        ASSERT_TRUE(store().SaveObject(list, "list_all_songs_from_server", &error)) << error;
        EXPECT_EQ(store().LoadObject("list_all_songs_from_server"), list);
    }
}

TEST_F(BinaryStore, NamesMapToFilesInTheDataFolder) {
    ASSERT_TRUE(store().SaveObject({"x"}));
    // An empty name means the default name gamedata, so y replaces x and three saves leave two
    // files.
    ASSERT_TRUE(store().SaveObject({"y"}, ""));
    ASSERT_TRUE(store().SaveObject({"z"}, "list_new_songs_from_server"));
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"gamedata.dat", "list_new_songs_from_server.dat"}));
    EXPECT_EQ(store().LoadObject(), List{"y"});
    EXPECT_EQ(store().LoadObject("gamedata"), List{"y"});
    EXPECT_EQ(store().LoadObject("list_new_songs_from_server"), List{"z"});
}

TEST_F(BinaryStore, LoadingANameNeverSavedGivesNothingAndCreatesNoFile) {
    EXPECT_EQ(store().LoadObject("never_saved"), std::nullopt);
    EXPECT_EQ(store().LoadObject(), std::nullopt);
    EXPECT_TRUE(Files().empty());
}

TEST_F(BinaryStore, AShorterListOverALongerOneLoadsTheShorterOne) {
    ASSERT_TRUE(store().SaveObject({"one", "two", "three", "four", "five"}, "l"));
    ASSERT_TRUE(store().SaveObject({"six"}, "l"));
    EXPECT_EQ(store().LoadObject("l"), List{"six"});
    // The size is compared as well because the decoder ignores bytes after the list: leftovers of
    // the longer list would not show in LoadObject.
    EXPECT_EQ(eng::ReadFile(eng::DataFolder() / "l.dat")->size(),
              EncodeStringList({"six"})->size());
}

TEST_F(BinaryStore, UnsafeNamesAreRefused) {
    const char* names[] = {"../escape", "a/b", "..", ".", "sp ace", "/abs"};
    for (const char* name : names) {
        std::string error;
        EXPECT_FALSE(store().SaveObject({"x"}, name, &error)) << name;
        EXPECT_NE(error.find("unsafe name"), std::string::npos) << name << ": " << error;
        EXPECT_EQ(store().LoadObject(name), std::nullopt) << name;
    }
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(fs::exists(folder_ / "escape.dat"));
}

TEST_F(BinaryStore, SaveFailuresReachTheCaller) {
    std::string error;
    // The byte FF never occurs in UTF-8, so the save must fail, and without leaving a file.
    EXPECT_FALSE(store().SaveObject({"ok", "bad \xFF"}, "l", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(eng::DataFolder() / "l.dat"));

    ASSERT_TRUE(store().SaveObject({"kept"}, "l"));
    // A folder that already has the target's name makes this save fail on disk rather than on its
    // contents.
    fs::create_directory(eng::DataFolder() / "taken.dat");
    error.clear();
    EXPECT_FALSE(store().SaveObject({"x"}, "taken", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(store().LoadObject("l"), List{"kept"});
}

// The layout of a saved list; players' files must stay readable by later builds.
TEST(StringListFormat, IsFixed) {
    // Numbers are little-endian: two bytes each for version and tag, four for the count, then four
    // for each length ahead of its text. The total is 4 + 2 + 2 + 4 + (4 + 2) + 4 = 22 bytes.
    const std::string expected = "GDAT"s + "\x01\x00"s + "\x01\x00"s +
                                 "\x02\x00\x00\x00"s +  // version, tag, count
                                 "\x02\x00\x00\x00"s + "ab" + "\x00\x00\x00\x00"s;
    EXPECT_EQ(EncodeStringList({"ab", ""}), expected);
    EXPECT_EQ(DecodeStringList(expected), (List{"ab", ""}));
}

TEST(StringListFormat, AnythingButAStoredListDecodesToNothing) {
    const std::string good = *EncodeStringList({"alpha", "beta"});
    // Overwrites bytes in place and keeps the total length. In good the count is at 8, the length
    // of "alpha" at 12 and its text at 16. The length of "beta" is at 12 + 4 + 5 = 21, where a 5
    // claims one byte more than the four that are left.
    auto with = [&](std::size_t at, const std::string& bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"plain text", "hello, this is not a stored list"},
        {"json", R"(["alpha","beta"])"},
        {"other magic", with(0, "GDAX")},
        {"other version", with(4, "\x02\x00"s)},
        {"other type tag", with(6, "\x02\x00"s)},
        {"count beyond the bytes", with(8, "\xFF\xFF\xFF\xFF"s)},
        {"count one too many", with(8, "\x03\x00\x00\x00"s)},
        {"length beyond the bytes", with(12, "\xFF\xFF\xFF\x7F"s)},
        {"length one too long", with(12 + 4 + 5, "\x05\x00\x00\x00"s)},
        {"text not UTF-8", with(12 + 4, "\xC0\x80"s)},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeStringList(c.bytes), std::nullopt) << c.what;
    // Every cut short of the whole gives nothing, never a shorter list.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(DecodeStringList(good.substr(0, n)), std::nullopt) << "first " << n << " bytes";
    // Bytes after the stored list are not part of it.
    EXPECT_EQ(DecodeStringList(good + "trailing"), (List{"alpha", "beta"}));
}

TEST_F(BinaryStore, DamagedFilesLoadAsNothing) {
    PutRaw("gamedata.dat", "not a stored list");
    EXPECT_EQ(store().LoadObject(), std::nullopt);
    // Fifteen bytes stop inside the first length field, which takes up bytes 12 to 15.
    PutRaw("cut.dat", EncodeStringList({"alpha", "beta"})->substr(0, 15));
    EXPECT_EQ(store().LoadObject("cut"), std::nullopt);
    fs::create_directory(eng::DataFolder() / "folder.dat");
    EXPECT_EQ(store().LoadObject("folder"), std::nullopt);
}

}  // namespace
