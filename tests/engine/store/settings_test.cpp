/*
 * Checks the settings stores: one set of tests runs against both the memory and the SQLite store,
 * so the two cannot drift apart in behaviour. A second group works on the SQLite file itself,
 * closing and reopening it, damaging it, changing it through a separate connection, or filling the
 * disk, and then checks both the values and the files left behind. The last test covers the store
 * that the whole process shares through Settings. The log and the reason for not saving are
 * checked as well, because they are how a failed write becomes known.
 */
#include "engine/store/settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>
#include <string>

#include "engine/base/log.h"
#include "support/full_disk_vfs.h"
#include "support/scratch_folder.h"

namespace {

using eng::SettingsStore;

// ---- behaviour every store shares ----

class AnyStore : public testing::TestWithParam<const char*> {
protected:
    // The parameter picks the store, and the SQLite one gets a new file in this test's own folder.
    // If it cannot be opened, the assertion ends SetUp and the test body does not run with a null
    // store.
    void SetUp() override {
        if (std::string(GetParam()) == "memory") {
            store_ = std::make_unique<eng::MemorySettings>();
        } else {
            std::string error;
            store_ = eng::SqliteSettings::Open(folder_ / "settings.db", &error);
            ASSERT_TRUE(store_) << error;
        }
    }
    SettingsStore& store() { return *store_; }

    test_support::ScratchFolder folder_;
    // Declared after folder_, so it is destroyed first and the database is closed before its
    // folder goes.
    std::unique_ptr<SettingsStore> store_;
};

// The extremes are there to catch a store that narrows or rounds. A float turned into a double and
// back is unchanged, so exact comparison is right even for the smallest denormal.
TEST_P(AnyStore, TypedValuesRoundTrip) {
    store().SetInt("coins", 42);
    store().SetInt("min", INT_MIN);
    store().SetInt("max", INT_MAX);
    store().SetFloat("volume", 0.3f);
    store().SetFloat("tiny", FLT_TRUE_MIN);
    store().SetFloat("huge", -FLT_MAX);
    store().SetString("name", "default-bf");
    store().SetString("empty", "");

    EXPECT_EQ(store().GetInt("coins"), 42);
    EXPECT_EQ(store().GetInt("min"), INT_MIN);
    EXPECT_EQ(store().GetInt("max"), INT_MAX);
    EXPECT_EQ(store().GetFloat("volume"), 0.3f);  // bit-exact, not merely close
    EXPECT_EQ(store().GetFloat("tiny"), FLT_TRUE_MIN);
    EXPECT_EQ(store().GetFloat("huge"), -FLT_MAX);
    EXPECT_EQ(store().GetString("name"), "default-bf");
    // The fallback is given to show that an empty string counts as a stored value, not as a
    // missing one.
    EXPECT_EQ(store().GetString("empty", "fallback"), "");
    EXPECT_TRUE(store().HasKey("empty"));
}

// Without a default argument an int reads as 0. HasKey is asked twice in case the first look, or
// the reads before it, left a row behind.
TEST_P(AnyStore, MissingKeysGiveTheDefault) {
    EXPECT_EQ(store().GetInt("absent"), 0);
    EXPECT_EQ(store().GetInt("absent", 1), 1);
    EXPECT_EQ(store().GetFloat("absent", 0.5f), 0.5f);
    EXPECT_EQ(store().GetString("absent", "x"), "x");
    EXPECT_FALSE(store().HasKey("absent"));
    EXPECT_FALSE(store().HasKey("absent"));  // reading did not create it
}

// A value keeps the type it was written with and is not converted on reading: the int 7 read as a
// float gives the caller's default, not 7.0.
TEST_P(AnyStore, ReadingAsAnotherTypeGivesTheDefault) {
    store().SetInt("i", 7);
    store().SetFloat("f", 1.5f);
    store().SetString("s", "12");
    EXPECT_EQ(store().GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store().GetString("i", "d"), "d");
    EXPECT_EQ(store().GetInt("f", -1), -1);
    EXPECT_EQ(store().GetString("f", "d"), "d");
    EXPECT_EQ(store().GetInt("s", -1), -1);  // a numeric text is still a text
    EXPECT_EQ(store().GetFloat("s", -1.0f), -1.0f);
}

TEST_P(AnyStore, AWriteReplacesTheValueAndItsType) {
    store().SetInt("k", 1);
    store().SetInt("k", 2);
    EXPECT_EQ(store().GetInt("k"), 2);
    // A key holds one value of one type, so writing text over an int also takes the int away.
    store().SetString("k", "now text");
    EXPECT_EQ(store().GetInt("k", -1), -1);
    EXPECT_EQ(store().GetString("k"), "now text");
}

TEST_P(AnyStore, DeleteKeyAndDeleteAll) {
    store().SetInt("a", 1);
    store().SetFloat("b", 2.0f);
    store().SetString("c", "3");
    store().DeleteKey("a");
    // Deleting a key that was never written has to pass without effect.
    store().DeleteKey("never-there");
    EXPECT_FALSE(store().HasKey("a"));
    EXPECT_EQ(store().GetInt("a", 9), 9);
    EXPECT_TRUE(store().HasKey("b"));
    store().DeleteAll();
    EXPECT_FALSE(store().HasKey("b"));
    EXPECT_FALSE(store().HasKey("c"));
    store().SetInt("a", 5);  // still usable afterwards
    EXPECT_EQ(store().GetInt("a"), 5);
}

// Keys and values go through as data, whatever they hold: quotes, SQL, parameter marks, wildcards,
// line breaks, an empty key and one of 5000 characters.
TEST_P(AnyStore, KeysAndValuesAreStoredVerbatim) {
    const std::string texts[] = {
        "it's",
        "\"double\"",
        "'; DROP TABLE settings; --",
        "x' OR '1'='1",
        "%_ LIKE wildcards \\ and backslash",
        "?1 :name @p $v",
        "Vi\xE1\xBB\x87t Nam \xF0\x9F\x8E\xB5",
        "line\nbreak\ttab",
        "",
        std::string(5000, 'k'),
    };
    for (const std::string& t : texts) {
        // Cut to 40 characters, since the longest key would flood the failure output.
        SCOPED_TRACE(t.substr(0, 40));
        // The value is made from the key, so a row that was stored or found under the wrong key
        // shows at once.
        store().SetString(t, t + "=value");
        EXPECT_TRUE(store().HasKey(t));
        EXPECT_EQ(store().GetString(t), t + "=value");
    }
    // No key leaked into another: each still holds its own value.
    for (const std::string& t : texts) EXPECT_EQ(store().GetString(t), t + "=value");
    // Prefix-built keys must not match each other.
    store().SetInt("item_1", 1);
    // Neither a shorter nor a longer key may find item_1, so keys have to be compared whole.
    EXPECT_FALSE(store().HasKey("item_"));
    EXPECT_FALSE(store().HasKey("item_10"));
}

// Runs every AnyStore test once for each name, and the last argument puts the name into the test's
// own, such as TypedValuesRoundTrip/sqlite.
INSTANTIATE_TEST_SUITE_P(Stores, AnyStore, testing::Values("memory", "sqlite"),
                         [](const auto& info) { return std::string(info.param); });

// ---- the SQLite file ----

class SqliteStore : public testing::Test {
protected:
    std::filesystem::path file() const { return folder_ / "settings.db"; }
    // Uses EXPECT because ASSERT cannot return from a function that has a result. The pointer may
    // therefore be null, and a caller that must not go on has to check it.
    std::unique_ptr<eng::SqliteSettings> Open() {
        std::string error;
        auto store = eng::SqliteSettings::Open(file(), &error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    // Runs SQL on the file through a connection of its own, as another program would.
    void Tamper(const char* sql) {
        // A second connection sees what was committed to the file and nothing of the store's own
        // state, and it may be opened while the store is still open.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        // SQLite allocates the message, so SQLite must free it. With no error it is still null,
        // which sqlite3_free accepts.
        sqlite3_free(message);
        sqlite3_close(db);
    }

    test_support::ScratchFolder folder_;
};

// The inner scope destroys the first store, so the values read afterwards can only come from the
// file. The deleted key checks that removals are stored too.
TEST_F(SqliteStore, ValuesSurviveAReopen) {
    {
        auto store = Open();
        ASSERT_TRUE(store);
        store->SetInt("score_a", 1200);
        store->SetFloat("volume", 0.3f);
        store->SetString("recent", "a,b");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
    }
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("score_a"), 1200);
    EXPECT_EQ(store->GetFloat("volume"), 0.3f);
    EXPECT_EQ(store->GetString("recent"), "a,b");
    EXPECT_FALSE(store->HasKey("gone"));
}

TEST_F(SqliteStore, OpenCreatesMissingFolders) {
    std::string error;
    auto store = eng::SqliteSettings::Open(folder_ / "a" / "b" / "settings.db", &error);
    ASSERT_TRUE(store) << error;
    store->SetInt("k", 1);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "a" / "b" / "settings.db"));
}

// The damaged file's copies beside settings.db.
std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& folder) {
    // SQLite's -wal and -shm companions are left out, so one damaged database counts as one copy
    // however many files were moved with it.
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (const std::string name = e.path().filename().string();
            name.rfind("settings.db.damaged-", 0) == 0 && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            out.push_back(e.path());
    return out;
}

void WriteBytes(const std::filesystem::path& file, std::uint64_t offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the bytes around the patch, whereas writing alone
    // would cut the file to nothing. It fails when the file does not exist, and the next line then
    // creates it.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    if (!f) f.open(file, std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Opening still succeeds for each kind of damage: the bad file is kept under a new name, a usable
// store takes its place, and the player gets one notice that names the copy.
TEST_F(SqliteStore, ADamagedFileIsMovedAsideAndWhatStillReadsIsKept) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        // Whether rows can be rescued. Just the case that overwrites a single page leaves any to
        // find.
        bool keepsSomeRows;
    };
    const Case cases[] = {
        {"random bytes",
         [this] {
             std::mt19937 random(7);
             std::string bytes(20000, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             WriteBytes(file(), 0, bytes);
         },
         false},
        {"text", [this] { WriteBytes(file(), 0, "not a database, just text\n"); },
         false},
        {"a damaged page",
         [this] {
             {
                 auto store = Open();
                 // One transaction makes this a single commit instead of 3000.
                 store->Transaction([&] {
                     for (int i = 0; i < 3000; ++i)
                         store->SetString("key " + std::to_string(10000 + i), std::string(40, 'v'));
                 });
             }
             // The block above has closed the store by now. 4096 * 20 = 81920 is where the
             // overwritten stretch begins, and it ends before 86016. The values alone take 3000 *
             // 40 = 120000 bytes, so the damage falls inside the file with rows on both sides of
             // it.
             WriteBytes(file(), 4096 * 20, std::string(4096, '\x5a'));
         },
         true},
        // A database, but its settings table is another program's: nothing could be saved.
        {"a foreign settings table",
         [this] { Tamper("CREATE TABLE settings (name TEXT, setting BLOB)"); }, false},
        {"a folder of that name",
         [this] {
             // Something stands at the name that is not a file at all, and it has content, so it
             // has to be moved aside whole.
             std::filesystem::create_directory(file());
             WriteBytes(file() / "inside", 0, "x");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder. Without emptying it, the count of copies below would include
        // those of earlier cases.
        for (const auto& e : std::filesystem::directory_iterator(folder_.path()))
            std::filesystem::remove_all(e.path());
        c.damage();
        eng::LogCapture log;
        std::string error, notice;
        auto store = eng::SqliteSettings::Open(file(), &error, &notice);
        ASSERT_TRUE(store) << error;
        EXPECT_NE(notice.find("damaged"), std::string::npos) << notice;
        EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "The stored settings were damaged"));
        const auto copies = DamagedCopies(folder_.path());
        // Has to stop the test if it fails, because the next line reads copies[0].
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(notice.find(copies[0].string()), std::string::npos) << notice;
        if (c.keepsSomeRows) {
            // The keys run from 10000 to 10000 + 2999 = 12999, so these are the first and the last
            // row, one on either side of the damage.
            EXPECT_TRUE(store->HasKey("key 10000"));
            EXPECT_TRUE(store->HasKey("key 12999")) << "rows past the damage read from the end";
            EXPECT_EQ(store->GetString("key 10000"), std::string(40, 'v'));
        }
        store->SetInt("after", 5);
        // Closes the new store, so that the second opening below reads what really reached the
        // disk.
        store.reset();

        // The string is reused, so it is emptied to show that the second opening writes no notice
        // into it. That opening must find a healthy file and make no further copy.
        notice.clear();
        store = eng::SqliteSettings::Open(file(), &error, &notice);
        ASSERT_TRUE(store) << error;
        EXPECT_TRUE(notice.empty()) << "told once: " << notice;
        EXPECT_EQ(store->GetInt("after"), 5);
        EXPECT_EQ(DamagedCopies(folder_.path()).size(), 1u);
    }
}

TEST_F(SqliteStore, ATransactionLandsWholeOrNotAtAll) {
    auto store = Open();
    store->SetInt("coins", 10);
    store->Transaction([&] {
        // Reading inside the transaction sees the current value, so 10 + 5 gives 15.
        store->SetInt("coins", store->GetInt("coins") + 5);
        // The inner call must not begin or commit anything of its own: its write lands together
        // with the outer one.
        store->Transaction([&] { store->SetString("note", "nested joins the outer one"); });
    });
    EXPECT_EQ(store->GetInt("coins"), 15);
    // The exception undoes both writes and still reaches the caller, so a failure is not hidden by
    // the rollback.
    EXPECT_THROW(store->Transaction([&] {
        store->SetInt("coins", 99);
        store->SetString("note", "rolled back");
        throw std::runtime_error("cut in half");
    }),
                 std::runtime_error);
    EXPECT_EQ(store->GetInt("coins"), 15);
    EXPECT_EQ(store->GetString("note"), "nested joins the outer one");
    store->SetInt("coins", 16);  // the store goes on after a rollback
    // Closed before the file is opened again, so that 16 is read from disk and not from this
    // store.
    store.reset();
    EXPECT_EQ(Open()->GetInt("coins"), 16);
}

TEST_F(SqliteStore, AReadCopyHoldsEveryValueAndWritesNothingToTheFile) {
    {
        auto store = Open();
        store->SetInt("i", 3);
        store->SetFloat("f", 0.5f);
        store->SetString("s", "text");
    }
    std::string error;
    // The copy can be read and changed like any store, but its writes stay in the copy: after
    // setting 4, a new opening of the file still gives 3.
    auto copy = eng::SqliteSettings::ReadCopy(file(), &error);
    ASSERT_TRUE(copy) << error;
    EXPECT_EQ(copy->GetInt("i"), 3);
    EXPECT_EQ(copy->GetFloat("f"), 0.5f);
    EXPECT_EQ(copy->GetString("s"), "text");
    copy->SetInt("i", 4);
    EXPECT_EQ(Open()->GetInt("i"), 3);

    // A missing file gives an empty store, not a failure, and asking must not create the file.
    auto none = eng::SqliteSettings::ReadCopy(folder_ / "missing.db", &error);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->HasKey("i"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing.db"));
}

TEST_F(SqliteStore, AFailedWriteIsLoggedAndTheStoreGoesOn) {
    auto store = Open();
    ASSERT_TRUE(store);
    store->SetInt("kept", 1);
    // Another writer makes every insert and update of the table fail.
    Tamper(
        "CREATE TRIGGER refuse_insert BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, "
        "'refused'); END;"
        "CREATE TRIGGER refuse_update BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, "
        "'refused'); END;");
    // The triggers came in through another connection while the store was open, so its next writes
    // fail inside SQLite. Set calls return nothing, which leaves the log as the place where the
    // failure shows.
    eng::LogCapture log;
    store->SetString("it's new", "v");
    store->SetInt("kept", 2);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "cannot write 'it's new'"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "refused"));
    // The refused writes changed nothing: the new key is absent and the old one still reads 1.
    EXPECT_FALSE(store->HasKey("it's new"));
    EXPECT_EQ(store->GetInt("kept"), 1);

    Tamper("DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;");
    // Once the triggers are gone the same open store writes again, so a failed write must not
    // leave it stuck.
    store->SetInt("kept", 3);
    EXPECT_EQ(store->GetInt("kept"), 3);
}

// The names in the folder: what a store leaves beside its file.
int CountLines(const eng::LogCapture& log, eng::LogLevel level, std::string_view fragment) {
    int n = 0;
    // The comparison yields true or false, which adds 1 or 0. The level has to match exactly, so
    // an error holding the same words is not counted as a warning.
    for (const auto& [at, line] : log.Lines())
        n += at == level && line.find(fragment) != std::string::npos;
    return n;
}

// Sorted so that two listings can be compared, since a directory is read in no fixed order.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(SqliteStore, OnAFullDiskThePlayerIsToldOnceAndNothingIsLeftBehind) {
    test_support::FullDiskVfs disk;
    {
        auto store = Open();
        store->SetInt("coins", 10);
    }
    // Taken after the store has closed, so it lists the folder as a finished session leaves it.
    const std::vector<std::string> before = Names(folder_.path());

    struct Case {
        const char* what;
        std::filesystem::path file;
    } cases[] = {{"a new file", folder_ / "new" / "settings.db"}, {"the player's file", file()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reason is shared by the whole process and a stop is told once, so it is reset here.
        // Otherwise the second case could find the first one's reason still standing and log
        // nothing.
        eng::SetNotSavingBecause("");
        disk.Fill();
        eng::LogCapture log;
        std::string error;
        // On a full disk no store is returned, unlike with a damaged file, where a new one takes
        // its place.
        EXPECT_FALSE(eng::SqliteSettings::Open(c.file, &error));
        EXPECT_NE(error.find("the disk is full"), std::string::npos) << error;
        EXPECT_EQ(eng::NotSavingBecause(), "the disk is full");
        EXPECT_TRUE(
            log.Contains(eng::LogLevel::Warning, "Progress is not being saved: the disk is full"));
        disk.Free();
    }
    // No empty file, no log and no index a few bytes long; the player's file as it was.
    EXPECT_TRUE(Names(folder_ / "new").empty());
    // The folder "new" was created on the way to the failed file and stays, but empty. It is taken
    // out of the list before the comparison with the earlier one.
    std::vector<std::string> after = Names(folder_.path());
    std::erase(after, "new");
    EXPECT_EQ(after, before);
    auto copy = eng::SqliteSettings::ReadCopy(file());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetInt("coins"), 10);
}

TEST_F(SqliteStore, WritesThatFindTheDiskFullAreToldOnceAndLandAgainOnceThereIsRoom) {
    // Declared before the store, so it is still there whenever the store closes its file.
    test_support::FullDiskVfs disk;
    auto store = Open();
    store->SetInt("coins", 10);
    EXPECT_EQ(eng::NotSavingBecause(), "");

    disk.Fill();
    eng::LogCapture log;
    // Three kinds of write fail in a row, a plain set, a transaction and a delete, and together
    // they may give just one warning.
    store->SetInt("coins", 11);
    store->Transaction([&] { store->SetString("recent", "a,b"); });
    store->DeleteKey("coins");
    EXPECT_EQ(eng::NotSavingBecause(), "the disk is full");
    EXPECT_EQ(CountLines(log, eng::LogLevel::Warning, "Progress is not being saved"), 1)
        << "told once";
    // The delete failed along with the rest, so the key is still there with the last value that
    // landed.
    EXPECT_EQ(store->GetInt("coins"), 10) << "the file as it was";

    disk.Free();
    // The first write that succeeds clears the reason by itself, with no reopening. That also
    // makes the next failure count as a new stop.
    store->SetInt("coins", 12);
    EXPECT_EQ(eng::NotSavingBecause(), "") << "saving again";
    disk.Fill();
    store->SetInt("coins", 13);
    // The same capture has run since the disk first filled, so 2 is the earlier warning plus one
    // for the new stop.
    EXPECT_EQ(CountLines(log, eng::LogLevel::Warning, "Progress is not being saved"), 2)
        << "a new stop is told again";
    disk.Free();
    store.reset();
    // 13 was refused on the full disk, so the file holds 12, the last value written while there
    // was room.
    EXPECT_EQ(Open()->GetInt("coins"), 12);
}

TEST_F(SqliteStore, ValuesWrittenByOthersAreCheckedOnRead) {
    { auto store = Open(); }
    // The store has already created its table and closed, so these rows go in beside its own
    // checks. They hold what its setters cannot write: integers beyond 32 bits, a number too large
    // for a float, a blob and a NULL.
    Tamper(
        "INSERT INTO settings VALUES ('big', 9000000000), ('small', -9000000000),"
        " ('wide', 1e300), ('blob', x'00ff'), ('null', NULL);");
    auto store = Open();
    ASSERT_TRUE(store);
    // Numbers out of range are held at the nearest limit and do not wrap: 9000000000 reads as
    // 2147483647, and 1e300 reads as FLT_MAX.
    EXPECT_EQ(store->GetInt("big"), INT_MAX);
    EXPECT_EQ(store->GetInt("small"), INT_MIN);
    EXPECT_EQ(store->GetFloat("wide"), FLT_MAX);
    // A blob is not taken for text, even when text is asked for, so the default comes back.
    EXPECT_EQ(store->GetString("blob", "d"), "d");
    EXPECT_EQ(store->GetInt("blob", -1), -1);
    EXPECT_EQ(store->GetInt("null", -1), -1);
    // The row exists although no getter can use its value, so HasKey and a default from GetInt can
    // both be right for one key.
    EXPECT_TRUE(store->HasKey("null"));
}

// ---- the current store ----

TEST(CurrentSettings, IsAMemoryStoreUntilOneIsSet) {
    // Drops whatever store an earlier test may have set, so that the test starts from the built-in
    // memory store.
    eng::SetSettings(nullptr);
    eng::Settings().SetInt("k", 1);
    EXPECT_NE(dynamic_cast<eng::MemorySettings*>(&eng::Settings()), nullptr);
    EXPECT_EQ(eng::Settings().GetInt("k"), 1);

    auto replacement = std::make_unique<eng::MemorySettings>();
    // Taken before the move empties the pointer. The address check below then shows that Settings
    // gives back this very object and not a copy.
    SettingsStore* raw = replacement.get();
    eng::SetSettings(std::move(replacement));
    EXPECT_EQ(&eng::Settings(), raw);
    // The replacement starts empty: values of the previous store are not carried over.
    EXPECT_FALSE(eng::Settings().HasKey("k"));

    eng::SetSettings(nullptr);  // back to a fresh memory store
    EXPECT_FALSE(eng::Settings().HasKey("k"));
}

}  // namespace
