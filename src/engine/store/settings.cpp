#include "engine/store/settings.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <system_error>

#include "engine/platform/log.h"

namespace eng {

// ---- MemorySettings ----

namespace {

template <class T, class Map>
T Read(Map& values, std::string_view key, T defaultValue) {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

}  // namespace

int MemorySettings::GetInt(std::string_view key, int defaultValue) {
    return Read<int>(values_, key, defaultValue);
}
float MemorySettings::GetFloat(std::string_view key, float defaultValue) {
    return Read<float>(values_, key, defaultValue);
}
std::string MemorySettings::GetString(std::string_view key, std::string_view defaultValue) {
    return Read<std::string>(values_, key, std::string(defaultValue));
}
void MemorySettings::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
}
void MemorySettings::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
}
void MemorySettings::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}
bool MemorySettings::HasKey(std::string_view key) {
    return values_.find(key) != values_.end();
}
void MemorySettings::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}
void MemorySettings::DeleteAll() {
    values_.clear();
}

// ---- SqliteSettings ----

namespace {

std::string Quoted(std::string_view key) {
    std::string s = "'";
    s += key;
    s += "'";
    return s;
}

// An empty view may have no data pointer, which SQLite would store as NULL, not as "".
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

}  // namespace

std::unique_ptr<SqliteSettings> SqliteSettings::Open(const std::filesystem::path& file,
                                                     std::string* error) {
    std::unique_ptr<SqliteSettings> store(new SqliteSettings());
    store->file_ = file.string();
    auto fail = [&](std::string_view why) -> std::unique_ptr<SqliteSettings> {
        std::string message = "cannot open settings file " + store->file_ + ": ";
        message += why;
        if (error) *error = message;
        LogError(message);
        return nullptr;
    };
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return fail(ec.message());
    }
    int rc = sqlite3_open_v2(store->file_.c_str(), &store->db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(store->db_ ? sqlite3_errmsg(store->db_) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(store->db_, 1);
    // Another process (a second copy of the game) may hold the lock for a moment.
    sqlite3_busy_timeout(store->db_, 3000);

    // WAL with FULL syncs the log on every commit, so a write that returned is on disk even
    // if the machine loses power; a file system without WAL support keeps the rollback journal.
    // The pragma is also the first read of the file, so a file that is not a database fails
    // here.
    rc = sqlite3_exec(store->db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(sqlite3_errmsg(store->db_));
    const char* setup =
        "PRAGMA synchronous=FULL;"
        // No declared type on value: each value keeps the type it was written with.
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) "
        "WITHOUT ROWID;";
    rc = sqlite3_exec(store->db_, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(sqlite3_errmsg(store->db_));

    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&store->get_, "SELECT value FROM settings WHERE key = ?1"},
        {&store->put_,
         "INSERT INTO settings (key, value) VALUES (?1, ?2) "
         "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&store->delete_, "DELETE FROM settings WHERE key = ?1"},
        {&store->deleteAll_, "DELETE FROM settings"},
    };
    for (auto& s : statements) {
        rc = sqlite3_prepare_v3(store->db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(sqlite3_errmsg(store->db_));
    }
    return store;
}

SqliteSettings::~SqliteSettings() {
    for (sqlite3_stmt* s : {get_, put_, delete_, deleteAll_}) sqlite3_finalize(s);
    if (db_) sqlite3_close(db_);
}

bool SqliteSettings::Run(sqlite3_stmt* stmt, const std::function<std::string()>& what) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    std::string message = "settings: cannot ";
    message += what();
    message += " in " + file_ + ": ";
    message += sqlite3_errmsg(db_);
    LogError(message);
    return false;
}

sqlite3_stmt* SqliteSettings::Lookup(std::string_view key) {
    sqlite3_reset(get_);
    BindText(get_, 1, key);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) return get_;
    if (rc != SQLITE_DONE) {
        LogError("settings: cannot read " + Quoted(key) + " in " + file_ + ": " +
                 sqlite3_errmsg(db_));
    }
    sqlite3_reset(get_);
    return nullptr;
}

int SqliteSettings::GetInt(std::string_view key, int defaultValue) {
    sqlite3_stmt* row = Lookup(key);
    if (!row) return defaultValue;
    int value = defaultValue;
    if (sqlite3_column_type(row, 0) == SQLITE_INTEGER) {
        // The file is outside input: a 64-bit value written by something else is clamped.
        sqlite3_int64 v = sqlite3_column_int64(row, 0);
        value = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
    }
    sqlite3_reset(row);
    return value;
}

float SqliteSettings::GetFloat(std::string_view key, float defaultValue) {
    sqlite3_stmt* row = Lookup(key);
    if (!row) return defaultValue;
    float value = defaultValue;
    if (sqlite3_column_type(row, 0) == SQLITE_FLOAT) {
        double v = sqlite3_column_double(row, 0);
        if (std::isfinite(v) && std::fabs(v) > FLT_MAX) v = v < 0 ? -FLT_MAX : FLT_MAX;
        value = static_cast<float>(v);
    }
    sqlite3_reset(row);
    return value;
}

std::string SqliteSettings::GetString(std::string_view key, std::string_view defaultValue) {
    sqlite3_stmt* row = Lookup(key);
    if (!row) return std::string(defaultValue);
    std::string value(defaultValue);
    if (sqlite3_column_type(row, 0) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        int bytes = sqlite3_column_bytes(row, 0);
        value.assign(text ? text : "", text ? static_cast<std::size_t>(bytes) : 0);
    }
    sqlite3_reset(row);
    return value;
}

bool SqliteSettings::HasKey(std::string_view key) {
    sqlite3_stmt* row = Lookup(key);
    if (!row) return false;
    sqlite3_reset(row);
    return true;
}

void SqliteSettings::Put(std::string_view key,
                         const std::variant<int, float, std::string_view>& value) {
    sqlite3_reset(put_);
    BindText(put_, 1, key);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(put_, 2, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(put_, 2, *f);
    } else {
        BindText(put_, 2, std::get<std::string_view>(value));
    }
    Run(put_, [&] { return "write " + Quoted(key); });
    sqlite3_reset(put_);
}

void SqliteSettings::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void SqliteSettings::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void SqliteSettings::SetString(std::string_view key, std::string_view value) {
    Put(key, value);
}

void SqliteSettings::DeleteKey(std::string_view key) {
    sqlite3_reset(delete_);
    BindText(delete_, 1, key);
    Run(delete_, [&] { return "delete " + Quoted(key); });
    sqlite3_reset(delete_);
}

void SqliteSettings::DeleteAll() {
    sqlite3_reset(deleteAll_);
    Run(deleteAll_, [] { return std::string("delete every key"); });
    sqlite3_reset(deleteAll_);
}

// ---- the current store ----

namespace {

std::unique_ptr<SettingsStore>& Current() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

SettingsStore& Settings() {
    auto& store = Current();
    if (!store) store = std::make_unique<MemorySettings>();
    return *store;
}

void SetSettings(std::unique_ptr<SettingsStore> store) {
    Current() = std::move(store);
}

}  // namespace eng
