#pragma once
// Stored settings: int, float and text values under string keys. Every write is committed
// before the call returns, so an acknowledged write survives the process being killed.
// Main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // A missing key, or one stored as another type, gives the default.
    virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") = 0;
    // A write replaces the key's value whatever its type was.
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Save() {}  // writes are already committed; kept for callers that flush
    // Runs body as one write: its writes land together or not at all, and no other process
    // writes in between, so a read-modify-write inside it is never cut or interleaved.
    // Nested calls join the outermost one.
    virtual void Transaction(const std::function<void()>& body) { body(); }
};

// Keeps values in memory only: for tests, and the fallback when the file cannot be opened.
class MemorySettings final : public SettingsStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

private:
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values_;
};

// The real store: one SQLite file. Keys and values are always bound as parameters, so any
// text is stored verbatim. A failed write is logged, never thrown.
class SqliteSettings final : public SettingsStore {
public:
    // Opens or creates the file (and its folder); nothing when it cannot be opened, and
    // *error then says why (and what the attempt made beside the file is removed). A file that
    // fails the integrity check or is not a database is moved aside as file +
    // ".damaged-<UTC time>", a fresh one takes its place with every value that could still be
    // read from the old one, and *notice (also logged as a warning) tells the player.
    static std::unique_ptr<SqliteSettings> Open(const std::filesystem::path& file,
                                                std::string* error = nullptr,
                                                std::string* notice = nullptr);
    // The values of the file, read without writing anything next to it (for a read-only
    // folder); nothing when it cannot be read. A missing file gives an empty store.
    static std::unique_ptr<MemorySettings> ReadCopy(const std::filesystem::path& file,
                                                    std::string* error = nullptr);
    ~SqliteSettings() override;
    SqliteSettings(const SqliteSettings&) = delete;
    SqliteSettings& operator=(const SqliteSettings&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Transaction(const std::function<void()>& body) override;

private:
    SqliteSettings() = default;
    // Opens and checks; *damaged tells a damaged file from other failures, *full a full disk.
    static std::unique_ptr<SqliteSettings> OpenChecked(const std::filesystem::path& file,
                                                       std::string* why, bool* damaged,
                                                       bool* full);
    // Copies every row of the settings table of `from` that still reads; the count.
    int CopyRowsFrom(const std::filesystem::path& from);
    // Steps a bound statement; on an error logs "cannot " + what() and gives false.
    bool Run(sqlite3_stmt* stmt, const std::function<std::string()>& what);
    // A write landed, or failed with this result: keeps NotSavingBecause() up to date.
    void Landed(int rc);
    sqlite3_stmt* Lookup(std::string_view key);  // positioned on the value's row, or null
    void Put(std::string_view key, const std::variant<int, float, std::string_view>& value);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::string file_;
    int transactionDepth_ = 0;
    bool failing_ = false;  // the last write failed, and NotSavingBecause() says why
};

// The current store; a MemorySettings until one is set.
SettingsStore& Settings();
// Replaces the current store (null: back to a fresh MemorySettings).
void SetSettings(std::unique_ptr<SettingsStore> store);

// Why stored values are not reaching the disk ("the disk is full"), empty while they do: set
// when a settings file cannot be opened or its writes start failing, cleared when one opens
// or a write lands again. Logged as a warning when it is set; the game shows it to the player.
const std::string& NotSavingBecause();
void SetNotSavingBecause(std::string why);

}  // namespace eng
