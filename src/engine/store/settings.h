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
    // Opens or creates the file (and its folder). Nothing when it cannot be opened, e.g. when
    // it is not a database; *error then says why.
    static std::unique_ptr<SqliteSettings> Open(const std::filesystem::path& file,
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

private:
    SqliteSettings() = default;
    // Steps a bound statement; on an error logs "cannot " + what() and gives false.
    bool Run(sqlite3_stmt* stmt, const std::function<std::string()>& what);
    sqlite3_stmt* Lookup(std::string_view key);  // positioned on the value's row, or null
    void Put(std::string_view key, const std::variant<int, float, std::string_view>& value);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::string file_;
};

// The current store; a MemorySettings until one is set.
SettingsStore& Settings();
// Replaces the current store (null: back to a fresh MemorySettings).
void SetSettings(std::unique_ptr<SettingsStore> store);

}  // namespace eng
