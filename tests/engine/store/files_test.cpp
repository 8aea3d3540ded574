/*
 * Checks the helpers that stores build on: which names and byte sequences are accepted, and how
 * whole files are read and replaced. File tests work in a scratch folder of their own, set files
 * up with plain streams, and then look at both the result and what is left on disk. The data
 * folder is a setting of the whole process, so its test restores the old value.
 */
#include "engine/store/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// The parent folder must already exist, as nothing here creates it. Binary mode keeps the bytes as
// given.
void Put(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Sorted because a directory is listed in no particular order, and the tests compare whole lists.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Letters, digits, dash, underscore and single dots pass. Two dots in a row are refused even
// inside a name, as in "a..b", and so are both kinds of slash. The s suffix on the last case keeps
// the NUL within the name.
TEST(IsSafeName, AcceptsOnlyPlainNames) {
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"song-01", true}, {"Week_2.json", true}, {"a.b.c", true},        {"-", true},
        {"", false},       {".", false},          {"..", false},          {"a..b", false},
        {"../x", false},   {"a/b", false},        {"/abs", false},        {"a\\b", false},
        {"a b", false},    {"a:b", false},        {"caf\xC3\xA9", false}, {"a\0b"s, false},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::IsSafeName(c.name), c.safe) << c.name;
}

// An overlong form spells a code point in more bytes than it needs: C0 80 would decode to 0, which
// is the single byte 00. Accepting it would give one character several spellings. Surrogates and
// values above U+10FFFF are not characters, even where the bit pattern fits.
TEST(IsValidUtf8, RejectsEveryIllFormedSequence) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii", true},
        {"nul \0 is a code point"s, true},
        {"\xC3\xA9", true},           // U+00E9
        {"\xE1\xBB\x87", true},       // U+1EC7
        {"\xF0\x9F\x8E\xB5", true},   // U+1F3B5
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
        {"\xEF\xBB\xBF", true},       // a byte-order mark is a code point
        {"\x80", false},              // lone continuation byte
        {"\xC3", false},              // cut short
        {"\xE1\xBB", false},          // cut short
        {"\xC0\x80", false},          // overlong NUL
        {"\xC1\xBF", false},          // overlong
        {"\xE0\x80\x80", false},      // overlong
        {"\xF0\x80\x80\x80", false},  // overlong
        {"\xED\xA0\x80", false},      // surrogate U+D800
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
        {"ok\xC3(", false},  // continuation byte missing mid-text
    };
    // PrintToString escapes the bytes, so that an ill-formed sequence stays readable in a failure
    // message.
    for (const Case& c : cases)
        EXPECT_EQ(eng::IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(DataFolder, IsWhatWasSet) {
    // Remembered and set back at the end, because later tests in the process share the setting.
    const fs::path before = eng::DataFolder();
    eng::SetDataFolder("/some/where");
    EXPECT_EQ(eng::DataFolder(), fs::path("/some/where"));
    eng::SetDataFolder(before);
}

TEST(ReadFile, GivesTheExactBytesWithinTheBound) {
    test_support::ScratchFolder folder;
    // Six bytes, with a NUL, a line ending and a byte that is not UTF-8, so any text conversion on
    // the way would show.
    const std::string bytes = "a\0b\r\n\xFF"s;
    Put(folder / "f", bytes);
    EXPECT_EQ(eng::ReadFile(folder / "f"), bytes);
    EXPECT_EQ(eng::ReadFile(folder / "f", bytes.size()), bytes);
    // The bound is inclusive: 6 bytes fit a limit of 6. With a limit of 5 the answer is nothing at
    // all, not the first 5 bytes.
    EXPECT_EQ(eng::ReadFile(folder / "f", bytes.size() - 1), std::nullopt);
    Put(folder / "empty", "");
    // An empty file gives an empty string, which differs from the nullopt of a file that cannot be
    // read.
    EXPECT_EQ(eng::ReadFile(folder / "empty"), "");
}

TEST(ReadFile, GivesNothingForWhatIsNotAReadableFile) {
    test_support::ScratchFolder folder;
    EXPECT_EQ(eng::ReadFile(folder / "missing"), std::nullopt);
    EXPECT_EQ(eng::ReadFile(folder.path()), std::nullopt);
    // A FIFO would block a plain open until a writer came.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(eng::ReadFile(folder / "fifo"), std::nullopt);
}

TEST(WriteFileAtomic, CreatesAndReplacesWholeFiles) {
    test_support::ScratchFolder folder;
    // Neither sub nor dir exists yet, so the first write also has to create the parents.
    const fs::path file = folder / "sub" / "dir" / "data.bin";
    std::string error;
    ASSERT_TRUE(eng::WriteFileAtomic(file, "a longer first content", &error)) << error;
    EXPECT_EQ(eng::ReadFile(file), "a longer first content");
    ASSERT_TRUE(eng::WriteFileAtomic(file, "short", &error)) << error;
    EXPECT_EQ(eng::ReadFile(file), "short");  // nothing of the old tail is left
    ASSERT_TRUE(eng::WriteFileAtomic(file, "", &error)) << error;
    EXPECT_EQ(eng::ReadFile(file), "");
    // No temporary file is left beside it.
    EXPECT_EQ(Names(file.parent_path()), std::vector<std::string>{"data.bin"});
}

TEST(WriteFileAtomic, AFailureLeavesWhatWasThereAndSaysWhy) {
    test_support::ScratchFolder folder;
    // The folder has a file inside, so the test can see that a failed write did not replace or
    // empty it.
    fs::create_directory(folder / "taken");
    Put(folder / "taken" / "inside", "kept");
    Put(folder / "plain-file", "kept too");

    struct Case {
        fs::path target;
    } cases[] = {
        {folder / "taken"},                     // a folder stands at the name
        {folder / "plain-file" / "child.bin"},  // the parent is a file
        {folder / "dir-with-slash/"},           // no file name
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(eng::WriteFileAtomic(c.target, "new", &error)) << c.target;
        EXPECT_FALSE(error.empty()) << c.target;
    }
    EXPECT_EQ(eng::ReadFile(folder / "taken" / "inside"), "kept");
    EXPECT_EQ(eng::ReadFile(folder / "plain-file"), "kept too");
    // The exact listing shows that no failed attempt left a temporary file or a new folder behind.
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"plain-file", "taken"}));
}

TEST(FileExists, OnlyForRegularFiles) {
    test_support::ScratchFolder folder;
    Put(folder / "f", "x");
    // A link is judged by what it points to, so one that leads to a regular file counts as a file.
    fs::create_symlink(folder / "f", folder / "link");
    EXPECT_TRUE(eng::FileExists(folder / "f"));
    EXPECT_TRUE(eng::FileExists(folder / "link"));
    EXPECT_FALSE(eng::FileExists(folder.path()));
    EXPECT_FALSE(eng::FileExists(folder / "missing"));
}

}  // namespace
