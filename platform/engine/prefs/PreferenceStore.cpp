#include "platform/engine/prefs/PreferenceStore.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <system_error>
#include <utility>

#include <fmt/chrono.h>

#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceDatabase.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// SQLite keeps a WAL database's last commits and their index next to it under these suffixes.
// They belong to the file and move with it: the moved-aside copy then opens with everything it
// had, and the fresh store never replays a journal that belongs to the old one. (A rollback
// -journal SQLite settles itself, on the first read, before the file is judged.)
constexpr std::array<std::string_view, 2> kJournalSuffixes = {"-wal", "-shm"};

// Path += appends plain text, where / would insert a separator: prefs.db with -wal gives the
// sibling prefs.db-wal.
fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// Looks at the entry itself without following a symbolic link, so a dangling link counts as
// present and its name is not taken for free. An entry whose status cannot be read counts as
// absent.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The first name of the form prefs.db.corrupt-YYYYMMDD-HHMMSS[-N] that neither a file nor its
// journal files use yet, so that moving aside never replaces an earlier moved-aside copy. UTC
// keeps the names ordered across daylight-saving changes.
fs::path AsideName(const fs::path& file, std::chrono::system_clock::time_point now) {
    const fs::path base =
        WithSuffix(file, fmt::format(".corrupt-{:%Y%m%d-%H%M%S}",
                                     fmt::gmtime(std::chrono::system_clock::to_time_t(now))));
    // Counter 0 tries the bare timestamp. If that name and the one ending in -1 are both taken,
    // counter 2 tries -2.
    for (int counter = 0;; ++counter) {
        const fs::path candidate =
            counter == 0 ? base : WithSuffix(base, fmt::format("-{}", counter));
        const bool taken =
            Exists(candidate) || std::any_of(kJournalSuffixes.begin(), kJournalSuffixes.end(),
                                             [&](std::string_view suffix) {
                                                 return Exists(WithSuffix(candidate, suffix));
                                             });
        if (!taken) {
            return candidate;
        }
    }
}

// Moves the database first, then whichever journals exist. The !error test stops at the first
// failure and also preserves it, because a later successful rename would clear the error returned
// here. Pass a name from AsideName, since a rename can silently replace an existing target.
std::error_code MoveAside(const fs::path& file, const fs::path& aside) {
    std::error_code error;
    fs::rename(file, aside, error);
    for (std::string_view suffix : kJournalSuffixes) {
        const fs::path journal = WithSuffix(file, suffix);
        if (!error && Exists(journal)) {
            fs::rename(journal, WithSuffix(aside, suffix), error);
        }
    }
    return error;
}

// The smallest page SQLite writes; a database file holds whole pages. A shorter file that is
// not empty cannot be one, and SQLite would take it for an empty database and write over it.
constexpr std::uintmax_t kSmallestDatabase = 512;

PreferenceDatabase::OpenResult Verdict(PreferenceDatabase::OpenStatus status, std::string error) {
    PreferenceDatabase::OpenResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

// Only a regular file can be a store; SQLite would fail on anything else with a vaguer reason.
// A file whose kind or size cannot be told right now is left alone.
PreferenceDatabase::OpenResult OpenAsStore(const fs::path& file, bool exists) {
    using Status = PreferenceDatabase::OpenStatus;
    if (!exists) {
        return PreferenceDatabase::Open(file);
    }
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error && error != std::errc::no_such_file_or_directory) {
        return Verdict(Status::Unavailable, error.message());
    }
    if (!fs::is_regular_file(status)) {
        return Verdict(Status::NotAStore, "it is not a regular file");
    }
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) {
        return Verdict(Status::Unavailable, error.message());
    }
    if (size > 0 && size < kSmallestDatabase) {
        return Verdict(Status::NotAStore,
                       fmt::format("it is {} byte{} long, too short to be a database", size,
                                   size == 1 ? "" : "s"));
    }
    return PreferenceDatabase::Open(file);
}

void LogSkippedRows(const fs::path& file, const PreferenceDatabase::OpenResult& opened) {
    if (opened.skippedRows == 0) {
        return;
    }
    Log::Warningf(
        "Preferences: ignored {} rows of {} that hold no int, float or text value (the first "
        "under key \"{}\"); they stay in the file until the game sets those keys again",
        opened.skippedRows, file.string(), opened.firstSkippedKey);
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& file) {
    return Open(file, std::chrono::system_clock::now());
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& file,
                                                       std::chrono::system_clock::time_point now) {
    std::error_code error;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), error);
    }
    if (error) {
        Log::Errorf(
            "Preferences: cannot create the folder {} ({}); this run keeps its preferences in "
            "memory only",
            file.parent_path().string(), error.message());
        return InMemory();
    }
    const bool existed = Exists(file);
    PreferenceDatabase::OpenResult opened = OpenAsStore(file, existed);
    if (opened.status == PreferenceDatabase::OpenStatus::Opened) {
        LogSkippedRows(file, opened);
        return std::unique_ptr<PreferenceStore>(
            new PreferenceStore(file, std::move(opened.database), std::move(opened.rows)));
    }
    // The file stays where it is, untouched: once the cause is gone, the next launch reads it.
    if (opened.status == PreferenceDatabase::OpenStatus::ReadOnly) {
        Log::Errorf(
            "Preferences: cannot save to {} ({}); this run starts from what it holds and keeps "
            "changes in memory only",
            file.string(), opened.error);
        LogSkippedRows(file, opened);
        return std::unique_ptr<PreferenceStore>(
            new PreferenceStore({}, nullptr, std::move(opened.rows)));
    }
    if (!existed || opened.status == PreferenceDatabase::OpenStatus::Unavailable) {
        Log::Errorf("Preferences: cannot open {} ({}); {}this run keeps its preferences in memory only",
                    file.string(), opened.error, existed ? "the file is left as it is and " : "");
        return InMemory();
    }

    const fs::path aside = AsideName(file, now);
    if (const std::error_code moveError = MoveAside(file, aside)) {
        Log::Errorf(
            "Preferences: {} is not a readable store ({}) and could not be moved to {} ({}); "
            "nothing was deleted, this run keeps its preferences in memory only",
            file.string(), opened.error, aside.string(), moveError.message());
        return InMemory();
    }
    PreferenceDatabase::OpenResult fresh = PreferenceDatabase::Open(file);
    if (fresh.status != PreferenceDatabase::OpenStatus::Opened) {
        Log::Errorf(
            "Preferences: {} is not a readable store ({}); moved it to {}, but a fresh store "
            "there failed too ({}); this run keeps its preferences in memory only",
            file.string(), opened.error, aside.string(), fresh.error);
        return InMemory();
    }
    // Rows a scan could still read (the file's pages were sound, its order was not) go into
    // the fresh file in one transaction, so the player keeps them and every later set lands
    // where the next launch reads it. Should that write fail, the fresh store starts empty,
    // as for any other damage: the moved copy still holds them.
    if (opened.rowsRescued && !opened.rows.empty()) {
        if (fresh.database->WriteAll(opened.rows)) {
            Log::Warningf(
                "Preferences: {} is not a readable store ({}); moved it to {} and started a fresh "
                "store with the {} row{} it could still read",
                file.string(), opened.error, aside.string(), opened.rows.size(),
                opened.rows.size() == 1 ? "" : "s");
            return std::unique_ptr<PreferenceStore>(
                new PreferenceStore(file, std::move(fresh.database), std::move(opened.rows)));
        }
        Log::Warningf(
            "Preferences: {} is not a readable store ({}); moved it to {} and started a fresh "
            "store, which could not take the rows it could still read ({})",
            file.string(), opened.error, aside.string(), fresh.database->LastError());
        return std::unique_ptr<PreferenceStore>(
            new PreferenceStore(file, std::move(fresh.database), std::move(fresh.rows)));
    }
    Log::Warningf(
        "Preferences: {} is not a readable store ({}); moved it to {} and started a fresh store",
        file.string(), opened.error, aside.string());
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore(file, std::move(fresh.database), std::move(fresh.rows)));
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore({}, nullptr, {}));
}

// Moves keys and values out of the loaded rows, with space reserved up front to avoid rehashing.
// If a key occurred twice, emplace would keep the first.
PreferenceStore::PreferenceStore(fs::path file, std::unique_ptr<PreferenceDatabase> database,
                                 std::vector<std::pair<std::string, PreferenceValue>> rows)
    : file_(std::move(file)), database_(std::move(database)) {
    values_.reserve(rows.size());
    for (auto& [key, value] : rows) {
        values_.emplace(std::move(key), std::move(value));
    }
}

PreferenceStore::~PreferenceStore() {
    // A quit after a refused write: one last try, since the disk may have room by now. A
    // refusal was already reported when it first happened.
    if (database_ && !unsaved_.empty()) {
        database_->WriteAll(UnsavedRows());
    }
}

// Null means that the key is absent or holds another type; the getters turn both into the caller's
// default. The pointer leads into values_, so use it before that key is set or deleted.
template <typename T>
const T* PreferenceStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    return found != values_.end() ? std::get_if<T>(&found->second) : nullptr;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto* value = Find<std::int32_t>(key);
    return value != nullptr ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = Find<float>(key);
    return value != nullptr ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Set(key, PreferenceValue(value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, PreferenceValue(value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    // A string_view does not convert to std::string implicitly, so the alternative to build is
    // named outright.
    Set(key, PreferenceValue(std::in_place_type<std::string>, value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (const auto found = values_.find(key); found != values_.end()) {
        values_.erase(found);
    }
    if (const auto unsaved = unsaved_.find(key); unsaved != unsaved_.end()) {
        unsaved_.erase(unsaved);
    }
    // Also when the key is not in memory: that clears a row the load skipped as unreadable.
    if (database_) {
        ReportWrite(database_->Erase(key), key, 1);
    }
}

void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
    auto found = values_.find(key);
    if (found == values_.end()) {
        found = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        found->second = std::move(value);
    }
    if (database_) {
        if (actionDepth_ > 0) {
            unsaved_.insert(found->first);
            if (!actionFirstKey_) {
                actionFirstKey_ = found->first;
            }
        } else if (unsaved_.empty()) {
            const bool saved = database_->Write(found->first, found->second);
            if (!saved) {
                unsaved_.insert(found->first);
            }
            ReportWrite(saved, key, 1);
        } else {
            // Earlier values the file refused go with this one, so the file never holds this
            // value without what came before it.
            unsaved_.insert(found->first);
            SaveUnsaved(key);
        }
    }
    if (writeObserver_) {
        writeObserver_(found->first, found->second);
    }
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        keys.push_back(key);
    }
    // The map's order is unspecified, so sorting makes the result repeatable. It compares bytes,
    // which puts "B" before "a".
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::optional<PreferenceValue> PreferenceStore::Value(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void PreferenceStore::SetAll(const Batch& values) {
    const Action together(*this);
    for (const auto& [key, value] : values) {
        Set(key, value);
    }
}

PreferenceStore::Action::Action(PreferenceStore& store) : store_(store) {
    ++store_.actionDepth_;
}

PreferenceStore::Action::~Action() {
    if (--store_.actionDepth_ > 0 || !store_.actionFirstKey_) {
        return;
    }
    const std::string first = std::move(*store_.actionFirstKey_);
    store_.actionFirstKey_.reset();
    store_.SaveUnsaved(first);
}

PreferenceStore::Batch PreferenceStore::UnsavedRows() const {
    Batch rows;
    rows.reserve(unsaved_.size());
    for (const std::string& key : unsaved_) {
        if (const auto found = values_.find(key); found != values_.end()) {
            rows.emplace_back(key, found->second);
        }
    }
    return rows;
}

void PreferenceStore::SaveUnsaved(std::string_view key) {
    const Batch rows = UnsavedRows();
    const bool saved = rows.empty() || database_->WriteAll(rows);
    if (saved) {
        unsaved_.clear();
    }
    ReportWrite(saved, key, rows.size());
}

void PreferenceStore::ReportWrite(bool saved, std::string_view key, std::size_t values) {
    if (saved || writesFailing_) {
        writesFailing_ = !saved;
        return;
    }
    writesFailing_ = true;
    // A full disk refuses every write; one line says so without filling the log (which may
    // sit on the same disk).
    if (values <= 1) {
        Log::Errorf(
            "Preferences: could not save \"{}\" to {} ({}); the value is kept in memory and goes "
            "with the next save that succeeds, and further failures are not logged until then",
            key, file_.string(), database_->LastError());
        return;
    }
    Log::Errorf(
        "Preferences: could not save \"{}\" together with {} other unsaved value{} to {} ({}); "
        "they are kept in memory and go with the next save that succeeds, and further failures "
        "are not logged until then",
        key, values - 1, values == 2 ? "" : "s", file_.string(), database_->LastError());
}

}  // namespace engine
