#include "platform/engine/prefs/PreferenceDatabase.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_set>

#include <sqlite3.h>

#include "platform/engine/prefs/SaveSync.h"

namespace engine {
namespace {

// The numbers in the type column are part of the file format: never renumber them.
constexpr std::int64_t kTypeInt = 1;
constexpr std::int64_t kTypeFloat = 2;
constexpr std::int64_t kTypeText = 3;

// One B-tree keyed by the text key (WITHOUT ROWID), so a set touches a single tree. The value
// column has no declared type, so SQLite keeps exactly what we bind. Floats are kept as their
// 32-bit pattern in an integer: a REAL column would turn NaN into NULL and may store -0.0 as
// the integer 0, and the game must read back the very bits it wrote.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
// What pragma_table_info reports for kCreateTable: name, declared type and primary-key rank.
constexpr std::string_view kExpectedColumns = "key TEXT 1;type INTEGER 0;value  0";
// The first schema object beside the prefs table, if there is one. The statistics tables a
// tool's ANALYZE leaves are SQLite's own and change nothing the game reads.
constexpr const char* kOtherSchemaObject =
    "SELECT type || ' \"' || name || '\"' FROM sqlite_master "
    "WHERE NOT (type = 'table' AND name IN ('prefs', 'sqlite_stat1', 'sqlite_stat4')) "
    "ORDER BY rowid LIMIT 1";
constexpr const char* kPrefsTableSql =
    "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'";

// Waiting this long for a lock held by another process (a tool reading the file) is better
// than losing the write; the game itself is the only writer.
constexpr int kBusyTimeoutMs = 100;

// The only codes that are a verdict on the file's own bytes. Every other failure (cannot open,
// I/O error, permission, full disk, file-size limit, busy, no memory) says nothing about what
// the file holds, and a file the store moved aside for it would be a healthy save lost: the
// next launch never looks at the moved copy. The checks below report their own verdicts as
// SQLITE_CORRUPT.
bool IsVerdictOnContent(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

const char* TextOrEmpty(std::string_view text) {
    return text.data() != nullptr ? text.data() : "";
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, TextOrEmpty(text), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return text != nullptr ? std::string(text, size) : std::string();
}

// Binds ?2 (type) and ?3 (value). Only a text can fail to bind (too big).
int BindValue(sqlite3_stmt* statement, const PreferenceValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int64(statement, 2, kTypeInt);
        return sqlite3_bind_int64(statement, 3, *number);
    }
    if (const auto* real = std::get_if<float>(&value)) {
        sqlite3_bind_int64(statement, 2, kTypeFloat);
        return sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*real));
    }
    sqlite3_bind_int64(statement, 2, kTypeText);
    return BindText(statement, 3, std::get<std::string>(value));
}

// A row the game did not write (edited by hand, or by a broken tool) reads as absent.
bool DecodeValue(sqlite3_stmt* statement, PreferenceValue& value) {
    if (sqlite3_column_type(statement, 1) != SQLITE_INTEGER) {
        return false;
    }
    const std::int64_t type = sqlite3_column_int64(statement, 1);
    const int storage = sqlite3_column_type(statement, 2);
    if (type == kTypeText && storage == SQLITE_TEXT) {
        value = ColumnText(statement, 2);
        return true;
    }
    if (storage != SQLITE_INTEGER) {
        return false;
    }
    const std::int64_t number = sqlite3_column_int64(statement, 2);
    if (type == kTypeInt && number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max()) {
        value = static_cast<std::int32_t>(number);
        return true;
    }
    if (type == kTypeFloat && number >= 0 && number <= std::numeric_limits<std::uint32_t>::max()) {
        value = std::bit_cast<float>(static_cast<std::uint32_t>(number));
        return true;
    }
    return false;
}

// A damaged file may hold a key twice (a set that missed the misplaced row added another);
// the first row a scan meets is the one every launch read, so that one is kept.
std::vector<std::pair<std::string, PreferenceValue>> KeptOnce(
    std::vector<std::pair<std::string, PreferenceValue>> rows) {
    std::vector<std::pair<std::string, PreferenceValue>> kept;
    kept.reserve(rows.size());
    std::unordered_set<std::string> seen;
    for (auto& row : rows) {
        if (seen.insert(row.first).second) {
            kept.push_back(std::move(row));
        }
    }
    return kept;
}

}  // namespace

PreferenceDatabase::OpenResult PreferenceDatabase::Open(const std::filesystem::path& file) {
    OpenResult result;
    int rc = SQLITE_OK;
    auto database =
        Connect(file.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc, result.error);
    bool hasTable = false;
    bool pagesRead = false;
    if (rc == SQLITE_OK) {
        // Until the file has passed every check, closing must not fold the -wal into the file
        // (and delete it): a damaged file moves aside exactly as it was, journal included.
        sqlite3_db_config(database->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(database->db_, kBusyTimeoutMs);
        rc = database->CheckContents(hasTable, pagesRead, result.error);
    }
    if (rc == SQLITE_CORRUPT && pagesRead) {
        // Every page is sound and the table is ours, only its rows are out of order: a scan
        // still reads them all. A failed scan leaves the verdict as it was, with nothing kept.
        OpenResult scanned;
        if (database->ReadRows(scanned) == SQLITE_OK) {
            result.rows = KeptOnce(std::move(scanned.rows));
            result.skippedRows = scanned.skippedRows;
            result.firstSkippedKey = std::move(scanned.firstSkippedKey);
            result.rowsRescued = true;
        }
    }
    // SQLite falls back to reading a file it may not write, and reads a file whose header asks
    // for a newer format (write version above 2) read-only, for good. The first is the
    // moment's permissions; the second is the file itself, and no save would ever land in it.
    if (rc == SQLITE_OK && sqlite3_db_readonly(database->db_, "main") == 1) {
        if (access(file.c_str(), W_OK) == 0) {
            result.error = "SQLite opens it read-only: its header asks for a newer file format";
            result.status = OpenStatus::NotAStore;
            return result;
        }
        const int writeError = errno;
        rc = hasTable ? database->ReadRows(result) : SQLITE_OK;
        if (rc == SQLITE_OK) {
            result.error = std::string("it can be read but not written: ") + std::strerror(writeError);
            result.status = OpenStatus::ReadOnly;
            return result;
        }
    }
    if (rc == SQLITE_OK) {
        rc = database->Prepare(hasTable, result.error);
    }
    if (rc == SQLITE_OK) {
        rc = database->ReadRows(result);
    }
    if (rc != SQLITE_OK) {
        result.status = IsVerdictOnContent(rc) ? OpenStatus::NotAStore : OpenStatus::Unavailable;
        return result;
    }
    sqlite3_db_config(database->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    result.status = OpenStatus::Opened;
    result.database = std::move(database);
    return result;
}

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::Connect(const char* name, int flags,
                                                                int& rc, std::string& error) {
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(name, &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owns the handle from here on, even when opening failed.
    std::unique_ptr<PreferenceDatabase> database(new PreferenceDatabase(db));
    if (rc != SQLITE_OK) {
        error = db != nullptr ? database->Reason() : sqlite3_errstr(rc);
        return database;
    }
    // The file comes from outside the game: nothing in its schema (a trigger, a view, a
    // default) may call a function with side effects, and no statement may alter the schema's
    // own records or the file's pages behind SQLite's back.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    return database;
}

std::string PreferenceDatabase::Reason() const {
    std::string reason = sqlite3_errmsg(db_);
    // The system's reason names the cause ("Permission denied", "File too large", "Is a
    // directory"); it is only current after a failed system call, never after a verdict.
    if (const int rc = sqlite3_errcode(db_); !IsVerdictOnContent(rc) && rc != SQLITE_OK) {
        if (const int systemError = sqlite3_system_errno(db_); systemError != 0) {
            reason += ": ";
            reason += std::strerror(systemError);
        }
    }
    return reason;
}

PreferenceDatabase::~PreferenceDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    sqlite3_close(db_);
}

// A quick check reads every page once, which for a file of a few pages costs well under a
// millisecond at start-up, and catches truncated or overwritten pages before the game relies
// on them. The table must be exactly the one we create: anything else is another program's
// database, and writing into it would damage the only copy of someone's data. Last, the full
// integrity check: sound pages can still hold rows out of key order (or breaking the table's
// NOT NULL), which the quick check does not look at, and then a set of a misplaced key adds a
// second row that the next launch never reads. `pagesRead` tells that only this last check
// failed.
int PreferenceDatabase::CheckContents(bool& hasTable, bool& pagesRead, std::string& error) {
    std::string verdict;
    int rc = QueryText("PRAGMA quick_check(1)", verdict, error);
    if (rc != SQLITE_OK) {
        return rc;
    }
    if (verdict != "ok") {
        // The verdict spans lines; the log takes one.
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        error = "quick check: " + verdict;
        return SQLITE_CORRUPT;
    }
    std::string columns;
    rc = QueryText(
        "SELECT group_concat(c, ';') FROM (SELECT name || ' ' || type || ' ' || pk AS c "
        "FROM pragma_table_info('prefs') ORDER BY cid)",
        columns, error);
    hasTable = !columns.empty();
    if (rc == SQLITE_OK && columns == kExpectedColumns) {
        rc = CheckSchemaObjects(error);
        if (rc == SQLITE_OK) {
            rc = CheckIntegrity(error);
            pagesRead = rc == SQLITE_CORRUPT;
        }
        return rc;
    }
    if (rc != SQLITE_OK) {
        return rc;
    }
    if (hasTable) {
        error = "its prefs table is not (key, type, value) but (" + columns + ")";
        return SQLITE_CORRUPT;
    }
    std::string schemaObjects;
    rc = QueryText("SELECT count(*) FROM sqlite_master", schemaObjects, error);
    if (rc == SQLITE_OK && schemaObjects != "0") {
        error = "it is a database with other tables and no prefs table";
        return SQLITE_CORRUPT;
    }
    return rc;
}

// On a save of a few pages this costs about what the quick check does (the table has no
// index beside its own key to compare against).
int PreferenceDatabase::CheckIntegrity(std::string& error) {
    std::string verdict;
    const int rc = QueryText("PRAGMA integrity_check(1)", verdict, error);
    if (rc != SQLITE_OK || verdict == "ok") {
        return rc;
    }
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    error = "integrity check: " + verdict;
    return SQLITE_CORRUPT;
}

// A save holds the prefs table exactly as the game creates it and nothing else. A trigger, a
// view or a virtual table would run someone else's logic on every read or write of the
// player's progress, so such a file is another program's, like one with other tables.
int PreferenceDatabase::CheckSchemaObjects(std::string& error) {
    std::string declaration;
    int rc = QueryText(kPrefsTableSql, declaration, error);
    if (rc == SQLITE_OK && declaration != kCreateTable) {
        error = "its prefs table is declared otherwise than the game declares it";
        return SQLITE_CORRUPT;
    }
    std::string other;
    rc = rc == SQLITE_OK ? QueryText(kOtherSchemaObject, other, error) : rc;
    if (rc == SQLITE_OK && !other.empty()) {
        error = "its schema holds the " + other + " beside the prefs table";
        return SQLITE_CORRUPT;
    }
    return rc;
}

int PreferenceDatabase::QueryText(const char* sql, std::string& text, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        text = rc == SQLITE_ROW ? ColumnText(statement, 0) : std::string();
        rc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    if (rc != SQLITE_OK) {
        error = Reason();
    }
    sqlite3_finalize(statement);
    return rc;
}

// Runs once the checks (which only read) have passed, on a file that can be written. WAL with
// synchronous=NORMAL: a commit is in the OS once it returns, so it survives the game being
// killed; a power cut may lose the last commits but never corrupts the file.
int PreferenceDatabase::Prepare(bool hasTable, std::string& error) {
    int rc = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && !hasTable) {
        rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(db_, kErase, -1, SQLITE_PREPARE_PERSISTENT, &erase_, nullptr);
    }
    if (rc != SQLITE_OK && error.empty()) {
        error = Reason();
    }
    return rc;
}

int PreferenceDatabase::ReadRows(OpenResult& result) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        PreferenceValue value;
        if (sqlite3_column_type(select, 0) == SQLITE_TEXT && DecodeValue(select, value)) {
            result.rows.emplace_back(ColumnText(select, 0), std::move(value));
            continue;
        }
        if (result.skippedRows++ == 0) {
            result.firstSkippedKey = ColumnText(select, 0);
        }
    }
    if (rc != SQLITE_DONE) {
        result.error = Reason();
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool PreferenceDatabase::Write(std::string_view key, const PreferenceValue& value) {
    int rc = BindText(upsert_, 1, key);
    if (rc == SQLITE_OK) {
        rc = BindValue(upsert_, value);
    }
    return Finish(upsert_, rc);
}

bool PreferenceDatabase::WriteAll(
    const std::vector<std::pair<std::string, PreferenceValue>>& rows) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        return false;
    }
    for (const auto& [key, value] : rows) {
        if (!Write(key, value)) {
            // Keep the reason for the failed row, not the rollback's.
            const std::string reason = lastError_;
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            lastError_ = reason;
            return false;
        }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        // A failed COMMIT may leave the transaction open; end it so later writes commit alone.
        if (sqlite3_get_autocommit(db_) == 0) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return false;
    }
    SaveCommitted();
    return true;
}

bool PreferenceDatabase::Erase(std::string_view key) {
    return Finish(erase_, BindText(erase_, 1, key));
}

bool PreferenceDatabase::Finish(sqlite3_stmt* statement, int bindResult) {
    const int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
    if (rc != SQLITE_DONE) {
        lastError_ = Reason();
    }
    sqlite3_reset(statement);
    // A statement outside a batch is its own transaction, committed now.
    if (rc == SQLITE_DONE && sqlite3_get_autocommit(db_) != 0) {
        SaveCommitted();
    }
    return rc == SQLITE_DONE;
}

}  // namespace engine
