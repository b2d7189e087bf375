#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// A directory of its own for one test, removed with everything in it afterwards. The name
// carries the process id and a clock reading, so parallel test processes never share one.
class TempDirectory {
public:
    TempDirectory() : path_(std::filesystem::temp_directory_path() / UniqueName()) {
        std::filesystem::create_directories(path_);
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    static std::string UniqueName() {
        static int counter = 0;
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        return "dino-prefs-" + std::to_string(getpid()) + "-" + std::to_string(ticks) + "-" +
               std::to_string(counter++);
    }

    std::filesystem::path path_;
};

}  // namespace engine
