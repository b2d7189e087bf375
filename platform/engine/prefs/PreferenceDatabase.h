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
        // The file is there but is not a store we can read: garbage, truncated, a foreign
        // database, a directory... The store moves it aside.
        NotAStore,
        // The file may be fine but cannot be used right now (locked by another process, out
        // of memory). Moving it aside would be wrong, so the store leaves it alone.
        Unavailable,
    };

    struct OpenResult {
        OpenStatus status = OpenStatus::Unavailable;
        std::unique_ptr<PreferenceDatabase> database;  // set when status is Opened
        std::string error;                             // why, when it is not
        std::vector<std::pair<std::string, PreferenceValue>> rows;
        // Rows whose type or value is not one we write; they stay in the file untouched.
        std::size_t skippedRows = 0;
        std::string firstSkippedKey;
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
    int CheckContents(bool& hasTable, std::string& error);
    int QueryText(const char* sql, std::string& text, std::string& error);
    int Prepare(std::string& error);
    int ReadRows(OpenResult& result);
    bool Finish(sqlite3_stmt* statement, int bindResult);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::string lastError_;
};

}  // namespace engine
