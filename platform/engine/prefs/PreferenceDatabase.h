#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/prefs/PreferenceValue.h"

// SQLite stays inside this folder's .cpp files; its handles are only named here.
struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The preference file itself: one SQLite database in WAL mode with the table
// prefs(key, type, value). Only PreferenceStore uses it; the store owns the policy
// (recovery, logging), this class only talks to SQLite.
class PreferenceDatabase {
public:
    enum class OpenStatus {
        Opened,
        // The file's own bytes say it is not a store the game can keep: not a database,
        // damaged, failing the quick check, a foreign schema, or a header that makes SQLite
        // open it read-only for good. Only this verdict lets the store move a file aside.
        NotAStore,
        // The file may well be fine but cannot be used now: it cannot be opened or read (no
        // permission, a directory where its journal goes, a disk or file-size limit that is
        // full, a lock held elsewhere, no memory). The store leaves it where it is.
        Unavailable,
        // The file was read (rows holds it all) but cannot be written now: no permission,
        // a read-only disk. The store leaves it where it is and keeps changes in memory.
        ReadOnly,
    };

    struct OpenResult {
        OpenStatus status = OpenStatus::Unavailable;
        std::unique_ptr<PreferenceDatabase> database;  // set when status is Opened
        std::string error;                             // why, when it is not
        std::vector<std::pair<std::string, PreferenceValue>> rows;
        // Rows whose type or value is not one we write; they stay in the file untouched.
        std::size_t skippedRows = 0;
        std::string firstSkippedKey;
        // NotAStore, yet every page reads: the rows are out of key order or break the table's
        // constraints, so a lookup by key misses rows a scan finds. rows then holds what the
        // scan read, each key once (as the store has always read it: the first row found),
        // for a fresh store to start from.
        bool rowsRescued = false;
    };

    // Opens `file` (creating it when absent), checks it and reads every row.
    static OpenResult Open(const std::filesystem::path& file);

    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Each call is one committed transaction. False when SQLite refused it (see LastError).
    bool Write(std::string_view key, const PreferenceValue& value);
    // Every row in one transaction: after a crash or a refused write the file holds all of
    // them or none. False (with the file as it was) when SQLite refused any of them.
    bool WriteAll(const std::vector<std::pair<std::string, PreferenceValue>>& rows);
    bool Erase(std::string_view key);
    const std::string& LastError() const { return lastError_; }

private:
    explicit PreferenceDatabase(sqlite3* db) : db_(db) {}

    // These return an SQLite result code and, when it is not SQLITE_OK, fill `error` with a
    // reason fit for the log.
    static std::unique_ptr<PreferenceDatabase> Connect(const char* name, int flags, int& rc,
                                                       std::string& error);
    // The reason for the last failure: SQLite's message, and the system's when it has one.
    std::string Reason() const;
    int CheckContents(bool& hasTable, bool& pagesRead, std::string& error);
    int CheckIntegrity(std::string& error);
    int CheckSchemaObjects(std::string& error);
    int QueryText(const char* sql, std::string& text, std::string& error);
    int Prepare(bool hasTable, std::string& error);
    int ReadRows(OpenResult& result);
    bool Finish(sqlite3_stmt* statement, int bindResult);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::string lastError_;
};

}  // namespace engine
