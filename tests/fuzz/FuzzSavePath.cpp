// The way to the save file: a data folder of any name (inside a scratch folder) and what may
// already lie in the way there: a folder where the file should be, a file where the folder
// should be, a stray journal of any bytes. Opening never crashes, and when the store says it
// writes to a file, a value set is there after the next open.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/prefs/StorePath.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Root() {
    static const fs::path root =
        fs::temp_directory_path() / ("dino-fuzz-savepath-" + std::to_string(::getpid()));
    return root;
}

// The fuzzed folder name made into a path that stays inside the scratch folder.
fs::path Inside(std::string_view name) {
    fs::path path = Root();
    for (const auto& part : fs::path(std::string(name.substr(0, 300))).relative_path()) {
        if (part != ".." && part != "." && !part.empty()) {
            path /= part;
        }
    }
    return path;
}

void Write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink({});
        return true;
    }();
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    std::error_code ignored;
    fs::remove_all(Root(), ignored);
    fs::create_directories(Root());
    const int layout = data[0] % 4;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t end = rest.find('\0');
    const std::string_view name = rest.substr(0, end);
    const std::string_view bytes = end == std::string_view::npos ? "" : rest.substr(end + 1);

    const fs::path folder = Inside(name);
    const auto path = engine::StorePath::Resolve(folder.string(),
                                                 [](std::string_view) { return std::nullopt; });
    if (!path.Ok()) {
        return 0;
    }
    fuzz::Check(path.File().parent_path() == folder, "the save file is inside the given folder");
    fs::create_directories(folder.parent_path(), ignored);
    switch (layout) {
        case 1:  // a folder where the save file should be
            fs::create_directories(path.File(), ignored);
            break;
        case 2:  // a file where the folder should be
            if (folder != Root()) {
                Write(folder, bytes);
            }
            break;
        case 3:  // a stray journal next to a missing save
            fs::create_directories(folder, ignored);
            Write(fs::path(path.File().string() + "-wal"), bytes);
            break;
        default:
            break;
    }
    const auto now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 56));
    bool onFile = false;
    {
        auto store = engine::PreferenceStore::Open(path.File(), now);
        onFile = !store->File().empty();
        store->SetInt("LevelSelected", 7);
    }
    if (onFile) {
        auto reopened = engine::PreferenceStore::Open(path.File(), now);
        fuzz::Check(reopened->GetInt("LevelSelected") == 7, "a set survives the reopen");
    }
    return 0;
}
