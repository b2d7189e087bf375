// The save file as it may come off a phone: any bytes at all. Opening it never crashes and
// never loses a later write: every key reads back as what it holds, and values set after the
// open are there after the next open.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

namespace fs = std::filesystem;

// Computed once per process, so every input uses the same path, and the process id keeps fuzzers
// running side by side out of each other's folder.
const fs::path& Folder() {
    static const fs::path folder =
        fs::temp_directory_path() / ("dino-fuzz-prefs-" + std::to_string(::getpid()));
    return folder;
}

// Runs after both opens, so what was read out of the fuzzed bytes is checked again once the later
// writes are on top of it.
void ReadEveryKey(const engine::PreferenceStore& store) {
    for (const std::string& key : store.Keys()) {
        const auto value = store.Value(key);
        fuzz::Check(value.has_value(), "a listed key has a value");
        fuzz::Check(store.HasKey(key), "a listed key is there");
        // The check above aborts on a missing value, so the optional can be dereferenced here.
        if (const auto* number = std::get_if<std::int32_t>(&*value)) {
            fuzz::Check(store.GetInt(key, *number + 1) == *number, "an int reads back");
        }
        // The results are dropped on purpose: whatever type the key holds, these calls only have
        // to return.
        store.GetFloat(key);
        store.GetString(key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink({});
        return true;
    }();
    (void)quiet;
    std::error_code ignored;
    // Whatever the previous input left behind must not leak into this one, or a crash would not
    // repeat from its input alone.
    fs::remove_all(Folder(), ignored);
    fs::create_directories(Folder());
    const fs::path file = Folder() / "prefs.db";
    {
        // The enclosing scope closes the stream, so all bytes are in the file before the store
        // opens it.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 56));
    bool onFile = false;
    {
        // This store is destroyed at the end of the scope, before the second open, so the values
        // checked below come from the file and not from a store still in use.
        auto store = engine::PreferenceStore::Open(file, now);
        ReadEveryKey(*store);
        // An empty File() means that the store keeps nothing on disk, and then the reopen checks
        // are skipped.
        onFile = !store->File().empty();
        store->SetInt("Coins", 1234);
        store->SetFloat("MusicVolume", 0.25f);
        store->SetString("npa", "1");
        fuzz::Check(store->GetInt("Coins") == 1234, "a set reads back at once");
    }
    auto reopened = engine::PreferenceStore::Open(file, now);
    ReadEveryKey(*reopened);
    if (onFile) {
        fuzz::Check(reopened->GetInt("Coins") == 1234, "an int set survives the reopen");
        // 0.25 is a power of two and exact in binary, so comparing with == is fair.
        fuzz::Check(reopened->GetFloat("MusicVolume") == 0.25f, "a float set survives the reopen");
        fuzz::Check(reopened->GetString("npa") == "1", "a text set survives the reopen");
    }
    return 0;
}
