/*
 * Checks how resource names become files: which extensions are tried, what counts as text or JSON,
 * and which paths are refused. The fixture writes a content root and a neighbouring outside folder
 * into a scratch folder, then points the engine at that root. Tests add their own files or links
 * and ask through LoadText, LoadJson or ResolveResource. The content root and the mounted packs
 * are state of the whole process, so the fixture puts them back after each test.
 */
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/base/log.h"
#include "support/scratch_folder.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;
using eng::ResourceStatus;

// Writes the bytes unchanged, making the parent folders first. The stream is a temporary that
// closes at the end of its statement, so the file is complete when this returns.
void Put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A content root and, beside it, a folder that resources must never reach.
class Resources : public testing::Test {
protected:
    // The old root is read before it is replaced, since TearDown has to restore it. song-easy
    // exists as both .json and .txt, which lets a test see which one wins.
    void SetUp() override {
        previousRoot_ = eng::ContentRoot();
        root_ = scratch_ / "content";
        outside_ = scratch_ / "outside";
        Put(root_ / "Level" / "song-easy.json", R"({"speed": 2.8})");
        Put(root_ / "Level" / "song-easy.txt", "the json wins");
        Put(root_ / "Dialog" / "intro.txt", "bf: hey");
        Put(root_ / "exact", "no extension");
        Put(root_ / "MusicData" / "song.mp3", "ID3");
        Put(outside_ / "secret.txt", "secret");
        fs::create_directories(outside_ / "dir");
        Put(outside_ / "dir" / "file.txt", "secret too");
        eng::SetContentRoot(root_);
    }
    void TearDown() override {
        // Done here and not in the test, so that a test that stops halfway leaves no pack mounted.
        // It also runs after tests that mounted nothing, so unmounting an unknown name has to be
        // accepted.
        eng::UnmountPack("week1");
        eng::UnmountPack("week2");
        eng::SetContentRoot(previousRoot_);
    }

    test_support::ScratchFolder scratch_;
    fs::path root_, outside_, previousRoot_;
};

// A name is also tried as it stands, which finds "exact", and a full name such as
// "Level/song-easy.txt" gets round the preference for JSON. "./" and doubled slashes do not change
// what is found.
TEST_F(Resources, NamesWithoutExtensionTryJsonThenTxt) {
    struct Case {
        const char* path;
        const char* text;
    } cases[] = {
        {"Level/song-easy", R"({"speed": 2.8})"},
        {"Level/song-easy.txt", "the json wins"},
        {"Dialog/intro", "bf: hey"},
        {"exact", "no extension"},
        {"./Dialog//intro", "bf: hey"},
    };
    for (const Case& c : cases) {
        eng::TextResource r = eng::LoadText(c.path);
        EXPECT_EQ(r.status, ResourceStatus::Ok) << c.path;
        EXPECT_EQ(r.text, c.text) << c.path;
    }
}

TEST_F(Resources, MissingAndNotTextAreToldApart) {
    // The literal is split because a hex escape takes in every hex digit that follows: "\xBFcaf"
    // would be read as one oversized escape. The loaded text is expected without the byte-order
    // mark.
    Put(root_ / "bom.txt",
        "\xEF\xBB\xBF"
        "caf\xC3\xA9");
    Put(root_ / "bom-only.txt", "\xEF\xBB\xBF");
    Put(root_ / "latin1.txt", "caf\xE9");
    // The s suffix keeps all three bytes. A plain literal would end at the NUL and write just "a",
    // which is valid text.
    Put(root_ / "nul.txt", "a\0b"s);
    Put(root_ / "bom-then-bad.txt", "\xEF\xBB\xBF\xFF");

    struct Case {
        const char* path;
        ResourceStatus status;
        const char* text;
    } cases[] = {
        {"bom", ResourceStatus::Ok, "caf\xC3\xA9"},
        {"bom-only", ResourceStatus::Ok, ""},
        {"latin1", ResourceStatus::NotText, ""},
        {"nul", ResourceStatus::NotText, ""},
        {"bom-then-bad", ResourceStatus::NotText, ""},
        {"nothing-here", ResourceStatus::Missing, ""},
        {"Level", ResourceStatus::Missing, ""},  // a folder is not a resource
        {"", ResourceStatus::Missing, ""},
    };
    // A refused or missing resource has to come back with empty text, so a caller that ignores the
    // status gets no half-read content.
    for (const Case& c : cases) {
        eng::TextResource r = eng::LoadText(c.path);
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.text, c.text) << c.path;
    }
}

TEST_F(Resources, TextIsBoundedAt16MiB) {
    // 16u << 20 is 16777216 bytes. Exactly that many still load, and one more is TooLarge, so the
    // limit is inclusive.
    Put(root_ / "at-limit.txt", std::string(16u << 20, 'a'));
    Put(root_ / "over-limit.txt", std::string((16u << 20) + 1, 'a'));
    EXPECT_EQ(eng::LoadText("at-limit").status, ResourceStatus::Ok);
    eng::LogCapture log;
    eng::TextResource r = eng::LoadText("over-limit");
    EXPECT_EQ(r.status, ResourceStatus::TooLarge);
    EXPECT_TRUE(r.text.empty());
    // The fault names the file on disk with its extension, not the shorter name that was asked
    // for.
    EXPECT_NE(r.fault.find((root_ / "over-limit.txt").string()), std::string::npos) << r.fault;
    EXPECT_TRUE(log.Contains("larger than the 16 MiB a text may hold"));
}

TEST_F(Resources, PathsThatLeaveTheRootAreRefused) {
    // Two links lead out of the root, one to a file and one to a folder, and a third stays inside,
    // so the check has to follow links and not just compare spellings.
    fs::create_symlink(outside_ / "secret.txt", root_ / "link-out.txt");
    fs::create_symlink(outside_ / "dir", root_ / "dir-out");
    fs::create_symlink(root_ / "Dialog" / "intro.txt", root_ / "link-in.txt");
    // Kept in a named string because the array below holds a pointer into it.
    const std::string absolute = (outside_ / "secret.txt").string();
    const char* refused[] = {
        absolute.c_str(),
        "../outside/secret",
        "Level/../../outside/secret",
        "Level/../exact",  // even when it would land inside
        "..",
        "link-out",  // the name is inside, the file it points to is not
        "dir-out/file",
    };
    // ResolveResource adds no extension, so .txt is appended for it: "link-out" is asked for as
    // "link-out.txt", the link made above.
    for (const char* path : refused) {
        eng::TextResource r = eng::LoadText(path);
        EXPECT_EQ(r.status, ResourceStatus::OutsideRoot) << path;
        EXPECT_TRUE(r.text.empty()) << path;
        EXPECT_EQ(eng::ResolveResource(std::string(path) + ".txt"), std::nullopt) << path;
    }
    EXPECT_EQ(eng::LoadText("link-in").text, "bf: hey");  // links within the root are fine
}

TEST_F(Resources, LoadJsonParsesAndReportsFailures) {
    Put(root_ / "broken.json", R"({"a": [1, 2)");
    // 128 nested arrays are the deepest allowed and 129 are refused, which pins the limit from
    // both sides.
    Put(root_ / "deep-ok.json", std::string(128, '[') + std::string(128, ']'));
    Put(root_ / "too-deep.json", std::string(129, '[') + std::string(129, ']'));
    // Brackets inside a string must not count towards the depth, and the escaped quote in the
    // middle must not end the string. The decoded value is 500 + 1 + 500 = 1001 characters long.
    Put(root_ / "brackets-in-strings.json",
        "[\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"]");
    Put(root_ / "not-text.json", "\xFF\xFE");

    auto j = eng::LoadJson("Level/song-easy");
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["speed"].get<double>(), 2.8);
    EXPECT_TRUE(eng::LoadJson("deep-ok"));
    auto s = eng::LoadJson("brackets-in-strings");
    ASSERT_TRUE(s);
    EXPECT_EQ((*s)[0].get<std::string>().size(), 1001u);

    struct Case {
        const char* path;
        const char* errorPart;
    } failures[] = {
        {"broken", "broken"},
        {"too-deep", "deeper than 128"},
        {"not-text", "not-text.json is not UTF-8 text"},
        {"absent", "missing"},
        {"../outside/secret", "leaves its root"},
    };
    // Each failure gives no value and a message that tells its cause, so a caller can tell a
    // missing file from a broken one.
    for (const Case& c : failures) {
        std::string error;
        EXPECT_EQ(eng::LoadJson(c.path, &error), std::nullopt) << c.path;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.path << ": " << error;
    }
}

TEST_F(Resources, ResolveResourceTakesTheExactNameOnly) {
    auto audio = eng::ResolveResource("MusicData/song.mp3");
    ASSERT_TRUE(audio);
    // Compares the files themselves, not the spelling of the paths, which may differ if the
    // scratch folder is reached through a link.
    EXPECT_TRUE(fs::equivalent(*audio, root_ / "MusicData" / "song.mp3"));
    // LoadText would find this name by trying .json, but here it has to be spelled in full. A
    // folder is no resource either.
    EXPECT_EQ(eng::ResolveResource("Level/song-easy"), std::nullopt);
    EXPECT_EQ(eng::ResolveResource("MusicData"), std::nullopt);
    EXPECT_EQ(eng::ResolveResource("MusicData/missing.mp3"), std::nullopt);
}

// Both packs hold Dialog/week1.txt and week1 is mounted first, so its copy hides the one in week2
// until it is unmounted.
TEST_F(Resources, PacksAreSearchedAfterTheContentRoot) {
    const fs::path week1 = scratch_ / "packs" / "week1";
    const fs::path week2 = scratch_ / "packs" / "week2";
    Put(week1 / "Dialog" / "intro.txt", "from the pack");
    Put(week1 / "Dialog" / "week1.txt", "week one");
    Put(week1 / "MusicData" / "w1.mp3", "ID3");
    Put(week2 / "Dialog" / "week1.txt", "shadowed by the earlier pack");
    fs::create_directories(week2 / "Stage");
    fs::create_symlink(outside_ / "secret.txt", week2 / "Stage" / "escape.txt");

    EXPECT_EQ(eng::LoadText("Dialog/week1").status, ResourceStatus::Missing);
    eng::MountPack("week1", week1);
    eng::MountPack("week2", week2);
    EXPECT_EQ(eng::LoadText("Dialog/intro").text, "bf: hey");  // the content root first
    EXPECT_EQ(eng::LoadText("Dialog/week1").text, "week one");
    EXPECT_TRUE(eng::ResolveResource("MusicData/w1.mp3"));
    // A pack's own root bounds its links too: the name is found in week2, but its target lies
    // outside.
    EXPECT_EQ(eng::LoadText("Stage/escape").status, ResourceStatus::OutsideRoot);

    eng::UnmountPack("week1");
    EXPECT_EQ(eng::LoadText("Dialog/week1").text, "shadowed by the earlier pack");
    eng::MountPack("week2", week1);  // mounting a name again replaces its root
    EXPECT_EQ(eng::LoadText("Dialog/week1").text, "week one");
    eng::UnmountPack("week2");
    // With both names unmounted, what was missing before the first mount is missing again.
    EXPECT_EQ(eng::LoadText("Dialog/week1").status, ResourceStatus::Missing);
    EXPECT_EQ(eng::ResolveResource("MusicData/w1.mp3"), std::nullopt);
}

}  // namespace
