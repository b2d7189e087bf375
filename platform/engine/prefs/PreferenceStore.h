#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/prefs/PreferenceValue.h"

namespace engine {

class PreferenceDatabase;

// The game's only save data: progress and settings as typed values (32-bit int, 32-bit float,
// UTF-8 text) under case-sensitive keys. Reads come from memory; every set is written through
// to the file at once as one committed transaction, so a set that returned survives the game
// being killed; the sets of one Action (below) are one transaction together. Main thread only.
//
// Each key holds one value of one type. Setting a key with another type replaces the value;
// reading a key as another type than the one stored gives the caller's default, because a
// "Coins" saved as text by a broken build must not turn into a number the game trusts.
class PreferenceStore {
public:
    // Opens the store at `file`, creating its directories and the file as needed. Never throws
    // and never fails. Only a file whose own bytes say it is no store of ours (not a database,
    // damaged, a foreign schema, too short, read-only by its header) is moved aside next to it
    // (named after `now`, in UTC), journal included, and a fresh store starts at `file`. A file
    // that cannot be opened, read or written right now (permissions, a full disk, a directory
    // where its journal goes) is left as it is, and the store lives in memory for this run,
    // starting from the file's values when they could be read. Each case logs one line.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file,
                                                 std::chrono::system_clock::time_point now);
    // A store without a file, for tests and tools.
    static std::unique_ptr<PreferenceStore> InMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // A write the file refuses (disk full, read-only) keeps the value in memory and logs one
    // line; further refusals stay quiet until a write succeeds again. What was refused is not
    // dropped: the next write that gets through carries it along in its own transaction, so
    // a later start never finds a later value without the earlier ones it was made with.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Values that only make sense together (the first-start defaults): written to the file as
    // one transaction, so after a crash or a refused write a later start finds all of them or
    // none. In memory all are set either way, as for the single sets above.
    using Batch = std::vector<std::pair<std::string, PreferenceValue>>;
    void SetAll(const Batch& values);

    // One thing the player did that changes several values (a purchase: the coins and the
    // gun; a reward that every listening screen pays): while an Action lives, sets go to
    // memory at once (reads see them) and reach the file together, as one transaction like
    // SetAll's, when the outermost Action ends. A kill at any moment leaves the file with all
    // of the action or none of it. An Action made inside another joins it.
    class [[nodiscard]] Action {
    public:
        explicit Action(PreferenceStore& store);
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        PreferenceStore& store_;
    };

    // Whether a value of any type was written under `key` (and not deleted since).
    bool HasKey(std::string_view key) const;
    // The game never deletes a key; tools and tests do. A delete reaches the file at once,
    // also inside an Action.
    void DeleteKey(std::string_view key);
    std::size_t Size() const { return values_.size(); }
    // Every stored key, sorted (transcripts snapshot the save; tools list it).
    std::vector<std::string> Keys() const;
    // The value under `key` with the type it was stored as; empty when absent.
    std::optional<PreferenceValue> Value(std::string_view key) const;
    // Called after every set with the key and the value just stored, on the main thread: a
    // transcript of a run records the game's writes. One observer at a time; empty removes it.
    using WriteObserver = std::function<void(std::string_view key, const PreferenceValue& value)>;
    void SetWriteObserver(WriteObserver observer) { writeObserver_ = std::move(observer); }
    // The file written to; empty for a store that lives in memory only.
    const std::filesystem::path& File() const { return file_; }

private:
    // Lets a get with a string_view find its key without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Values = std::unordered_map<std::string, PreferenceValue, KeyHash, std::equal_to<>>;

    PreferenceStore(std::filesystem::path file, std::unique_ptr<PreferenceDatabase> database,
                    std::vector<std::pair<std::string, PreferenceValue>> rows);

    template <typename T>
    const T* Find(std::string_view key) const;
    void Set(std::string_view key, PreferenceValue value);
    // Writes every value not yet in the file in one transaction; `key` names them in the line
    // a refusal logs.
    void SaveUnsaved(std::string_view key);
    Batch UnsavedRows() const;
    void ReportWrite(bool saved, std::string_view key, std::size_t values);

    std::filesystem::path file_;
    std::unique_ptr<PreferenceDatabase> database_;
    Values values_;
    // Keys whose value in memory the file does not hold yet: set inside an open Action, or
    // refused by the file. Sorted, so a transaction writes its rows in a fixed order.
    std::set<std::string, std::less<>> unsaved_;
    // How many Actions are open; the file is written when the last one ends.
    int actionDepth_ = 0;
    // The first key set in the open Action, which names it in a refusal's line.
    std::optional<std::string> actionFirstKey_;
    bool writesFailing_ = false;
    WriteObserver writeObserver_;
};

}  // namespace engine
