#include "engine/store/settings.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <functional>
#include <set>
#include <system_error>
#include <cctype>
#include <cerrno>
#include <vector>

#include "engine/base/log.h"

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

namespace {

// At most about `most` bytes, cut at a word rather than within one.
std::string Shortened(const std::string& text, std::size_t most) {
    if (text.size() <= most) return text;
    std::size_t cut = text.rfind(' ', most);
    if (cut == std::string::npos || cut < most / 2) cut = most;
    return text.substr(0, cut) + " ...";
}

// Out of space, as SQLite says it or as the file system told it (an index file that could not
// grow comes back as an I/O error).
bool IsFull(sqlite3* db, int rc) {
    const int err = db ? sqlite3_system_errno(db) : 0;
    return (rc & 0xff) == SQLITE_FULL || err == ENOSPC || err == EDQUOT;
}

// Why a write did not land, for the player.
std::string WhyNotSaved(sqlite3* db, int rc) {
    if (IsFull(db, rc)) return "the disk is full";
    return std::string("the settings file cannot be written (") +
           (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ")";
}

// Of the files an open of `file` may make (the file, its log, the log's index), those not
// there yet: an attempt that fails removes what it made (an empty file, an index a few bytes
// long on a full disk), which holds nothing of the player's.
struct NewFiles {
    std::vector<std::filesystem::path> absent;
    explicit NewFiles(const std::filesystem::path& file) {
        const std::string name = file.string();
        for (std::filesystem::path f : {name, name + "-wal", name + "-shm"})
            if (std::error_code ec;
                !std::filesystem::exists(std::filesystem::symlink_status(f, ec)))
                absent.push_back(std::move(f));
    }
    void Remove() const {
        for (const std::filesystem::path& f : absent)
            if (std::error_code ec; std::filesystem::is_regular_file(f, ec))
                std::filesystem::remove(f, ec);
    }
};

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A file:// URI for sqlite3_open_v2, every byte outside a plain set percent-encoded.
std::string FileUri(const std::filesystem::path& file, std::string_view query) {
    std::string uri = "file:";
    const std::string path = std::filesystem::absolute(file).string();
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
            uri.push_back(static_cast<char>(c));
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// Calls row(key, value-column) for every row of the settings table that reads, first
// forwards and then, past a damaged page, backwards from the end.
void ForEachRow(sqlite3* db, const std::function<void(std::string_view, sqlite3_stmt*)>& row) {
    for (const char* sql : {"SELECT key, value FROM settings ORDER BY key",
                            "SELECT key, value FROM settings ORDER BY key DESC"}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return;
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (key) row(std::string_view(key, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))), stmt);
        }
        sqlite3_finalize(stmt);
        if (rc == SQLITE_DONE) return;  // read whole: no need to come from the other end
    }
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// A value of the settings table's value column, brought into the store's types.
void CopyValue(SettingsStore& to, std::string_view key, sqlite3_stmt* row) {
    switch (sqlite3_column_type(row, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(row, 1);
            to.SetInt(key, static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v));
            break;
        }
        case SQLITE_FLOAT: {
            double v = sqlite3_column_double(row, 1);
            if (std::isfinite(v) && std::fabs(v) > FLT_MAX) v = v < 0 ? -FLT_MAX : FLT_MAX;
            to.SetFloat(key, static_cast<float>(v));
            break;
        }
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            to.SetString(key, std::string_view(text ? text : "",
                                               text ? static_cast<std::size_t>(sqlite3_column_bytes(row, 1)) : 0));
            break;
        }
        default:
            break;
    }
}

}  // namespace

std::unique_ptr<SqliteSettings> SqliteSettings::Open(const std::filesystem::path& file,
                                                     std::string* error, std::string* notice) {
    NewFiles made(file);
    auto fail = [&](std::string_view why, bool full) -> std::unique_ptr<SqliteSettings> {
        std::string message = "cannot open settings file " + file.string() + ": ";
        message += why;
        if (error) *error = message;
        LogError(message);
        made.Remove();
        SetNotSavingBecause(full ? "the disk is full" : "the settings file cannot be opened");
        return nullptr;
    };
    auto opened = [](std::unique_ptr<SqliteSettings> store) {
        SetNotSavingBecause("");
        return store;
    };
    std::string why;
    bool damaged = false, full = false;
    if (auto store = OpenChecked(file, &why, &damaged, &full)) return opened(std::move(store));
    if (!damaged) return fail(why, full);

    // Keep the damaged file (and its log, which belongs to it) for whoever wants to look.
    std::filesystem::path aside = file.string() + ".damaged-" + UtcStamp();
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
        aside = file.string() + ".damaged-" + UtcStamp() + "-" + std::to_string(n);
    std::filesystem::rename(file, aside, ec);
    if (ec) return fail(why + "; it cannot be moved aside: " + ec.message(), false);
    std::filesystem::rename(file.string() + "-wal", aside.string() + "-wal", ec);
    std::filesystem::remove(file.string() + "-shm", ec);
    made = NewFiles(file);

    std::unique_ptr<SqliteSettings> store = OpenChecked(file, &why, &damaged, &full);
    if (!store) return fail(why, full);
    const int kept = store->CopyRowsFrom(aside);
    const std::string message = "The stored settings were damaged (" + Shortened(why, 200) +
                                "). They were moved to " + aside.string() + "; " +
                                std::to_string(kept) +
                                " values could still be read and were kept.";
    if (notice) *notice = message;
    LogWarning(message);
    return opened(std::move(store));
}

std::unique_ptr<SqliteSettings> SqliteSettings::OpenChecked(const std::filesystem::path& file,
                                                            std::string* why, bool* damaged,
                                                            bool* full) {
    std::unique_ptr<SqliteSettings> store(new SqliteSettings());
    store->file_ = file.string();
    *damaged = false;
    *full = false;
    auto fail = [&](std::string message, int rc) -> std::unique_ptr<SqliteSettings> {
        *full = rc != SQLITE_OK && IsFull(store->db_, rc);
        *why = *full ? "the disk is full (" + message + ")" : std::move(message);
        *damaged = IsDamage(rc);
        return nullptr;
    };
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return fail(ec.message(), SQLITE_OK);
    }
    if (std::error_code ec; std::filesystem::is_directory(file, ec))
        return fail("it is a folder, not a settings file", SQLITE_NOTADB);
    int rc = sqlite3_open_v2(store->file_.c_str(), &store->db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        return fail(store->db_ ? sqlite3_errmsg(store->db_) : sqlite3_errstr(rc), rc);
    sqlite3_extended_result_codes(store->db_, 1);
    // The data folder's lock keeps other copies of the game away; this only covers a reader
    // such as a backup tool holding the file for a moment.
    sqlite3_busy_timeout(store->db_, 1000);

    // WAL with FULL syncs the log on every commit, so a write that returned is on disk even
    // if the machine loses power; a file system without WAL support keeps the rollback journal.
    // The pragma is also the first read of the file, so a file that is not a database fails
    // here.
    rc = sqlite3_exec(store->db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(sqlite3_errmsg(store->db_), rc);

    std::string check;
    sqlite3_stmt* quick = nullptr;
    rc = sqlite3_prepare_v2(store->db_, "PRAGMA quick_check", -1, &quick, nullptr);
    if (rc == SQLITE_OK) rc = SQLITE_ROW;
    while (rc == SQLITE_ROW && (rc = sqlite3_step(quick)) == SQLITE_ROW) {
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(quick, 0));
        if (line && std::string_view(line) != "ok") {
            if (!check.empty()) check += "; ";
            check += line;
        }
    }
    sqlite3_finalize(quick);
    if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(store->db_), rc);
    if (!check.empty()) return fail("the integrity check reports " + check, SQLITE_CORRUPT);

    const char* setup =
        "PRAGMA synchronous=FULL;"
        // No declared type on value: each value keeps the type it was written with.
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) "
        "WITHOUT ROWID;";
    rc = sqlite3_exec(store->db_, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(sqlite3_errmsg(store->db_), rc);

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
        // The table was there already, made by another program: as good as damaged, since
        // nothing could ever be saved in it.
        if (rc != SQLITE_OK)
            return fail(std::string("its settings table is not the game's (") +
                            sqlite3_errmsg(store->db_) + ")",
                        rc == SQLITE_ERROR ? SQLITE_CORRUPT : rc);
    }
    return store;
}

int SqliteSettings::CopyRowsFrom(const std::filesystem::path& from) {
    sqlite3* old = nullptr;
    int kept = 0;
    if (sqlite3_open_v2(from.c_str(), &old, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        std::set<std::string, std::less<>> seen;
        Transaction([&] {
            ForEachRow(old, [&](std::string_view key, sqlite3_stmt* row) {
                if (!seen.emplace(key).second) return;
                CopyValue(*this, key, row);
                ++kept;
            });
        });
    }
    sqlite3_close(old);
    // Reading made an index file, and maybe an empty log, beside the copy; neither holds data.
    std::error_code ec;
    std::filesystem::remove(from.string() + "-shm", ec);
    const std::filesystem::path log = from.string() + "-wal";
    if (std::filesystem::exists(log, ec) && std::filesystem::file_size(log, ec) == 0)
        std::filesystem::remove(log, ec);
    return kept;
}

std::unique_ptr<MemorySettings> SqliteSettings::ReadCopy(const std::filesystem::path& file,
                                                         std::string* error) {
    auto copy = std::make_unique<MemorySettings>();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return copy;
    // Plain read-only first, which still sees a log left by a killed run; a folder that does
    // not even allow the log's index file then needs the file taken as unchanging. Either may
    // make the log and its index beside the file, which are removed again.
    const NewFiles made(file);
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(FileUri(file, query).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3_stmt* probe = nullptr;
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &probe, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(probe) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db);
        sqlite3_finalize(probe);
        if (rc == SQLITE_OK) {
            ForEachRow(db, [&](std::string_view key, sqlite3_stmt* row) { CopyValue(*copy, key, row); });
            sqlite3_close(db);
            made.Remove();
            return copy;
        }
        if (error) *error = "cannot read settings file " + file.string() + ": " +
                            (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        made.Remove();
    }
    LogError(error ? *error : "cannot read settings file " + file.string());
    return nullptr;
}

void SqliteSettings::Transaction(const std::function<void()>& body) {
    if (transactionDepth_ > 0) {
        body();
        return;
    }
    // IMMEDIATE takes the write lock before the body reads, so nothing writes in between.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogError("settings: cannot begin a write in " + file_ + ": " + sqlite3_errmsg(db_));
        body();
        return;
    }
    ++transactionDepth_;
    try {
        body();
    } catch (...) {
        --transactionDepth_;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    --transactionDepth_;
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        LogError("settings: cannot commit a write in " + file_ + ": " + sqlite3_errmsg(db_));
        Landed(rc);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    Landed(SQLITE_OK);
}

SqliteSettings::~SqliteSettings() {
    for (sqlite3_stmt* s : {get_, put_, delete_, deleteAll_}) sqlite3_finalize(s);
    if (db_) sqlite3_close(db_);
}

bool SqliteSettings::Run(sqlite3_stmt* stmt, const std::function<std::string()>& what) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        if (transactionDepth_ == 0) Landed(SQLITE_OK);  // else it lands with the commit
        return true;
    }
    std::string message = "settings: cannot ";
    message += what();
    message += " in " + file_ + ": ";
    message += sqlite3_errmsg(db_);
    LogError(message);
    Landed(rc);
    return false;
}

void SqliteSettings::Landed(int rc) {
    if (rc == SQLITE_OK) {
        if (failing_) SetNotSavingBecause("");
        failing_ = false;
        return;
    }
    failing_ = true;
    SetNotSavingBecause(WhyNotSaved(db_, rc));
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

namespace {

std::string& NotSaving() {
    static std::string why;
    return why;
}

}  // namespace

const std::string& NotSavingBecause() {
    return NotSaving();
}

void SetNotSavingBecause(std::string why) {
    if (why == NotSaving()) return;
    if (!why.empty()) LogWarning("Progress is not being saved: " + why);
    NotSaving() = std::move(why);
}

}  // namespace eng
