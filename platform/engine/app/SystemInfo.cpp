/*
 * Works out the device's memory in whole megabytes when the service is built, and keeps it as a
 * plain int that a host may replace later. The reading asks sysconf first and turns to the text of
 * /proc/meminfo when either answer is not positive. If both ways fail, one warning is logged and
 * the size stays 0.
 */
#include "platform/engine/app/SystemInfo.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "platform/engine/log/Log.h"

namespace engine {
namespace {

constexpr long long kBytesPerMegabyte = 1024LL * 1024LL;

// Guards the upper end only; the callers here pass values that are never negative.
int ClampToInt(long long value) {
    return value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                   : static_cast<int>(value);
}

}  // namespace

SystemInfo::SystemInfo(Engine& /*engine*/) : systemMemorySize_(ReadSystemMemorySize()) {}

void SystemInfo::SetSystemMemorySize(int megabytes) {
    if (megabytes < 0) {
        Log::Warningf("System memory size {} MB refused: it is below 0", megabytes);
        return;
    }
    systemMemorySize_ = megabytes;
}

int SystemInfo::ReadSystemMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        // The widening comes before the multiplication, so a 32-bit long cannot overflow: 1048576
        // pages of 4096 bytes give 4294967296 bytes, which is 4096 MB.
        return ClampToInt(static_cast<long long>(pages) * pageSize / kBytesPerMegabyte);
    }
    // A file that cannot be opened leaves the text empty, and the parser then returns no value.
    std::ifstream file("/proc/meminfo");
    std::stringstream text;
    text << file.rdbuf();
    if (const auto parsed = ParseMemInfo(text.str())) {
        return *parsed;
    }
    Log::Warning("The system memory size could not be read; it shows as 0");
    return 0;
}

std::optional<int> SystemInfo::ParseMemInfo(std::string_view text) {
    constexpr std::string_view kKey = "MemTotal:";
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        // A last line without a newline makes find return npos, so min ends it at the end of the
        // text.
        const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (line.substr(0, kKey.size()) != kKey) {
            continue;
        }
        line.remove_prefix(kKey.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        long long kilobytes = 0;
        const auto [end, error] =
            std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        if (error != std::errc{} || kilobytes < 0) {
            return std::nullopt;
        }
        std::string_view unit(end, static_cast<std::size_t>(line.data() + line.size() - end));
        while (!unit.empty() && unit.front() == ' ') {
            unit.remove_prefix(1);
        }
        if (unit != "kB") {
            return std::nullopt;
        }
        // The kernel's kB are units of 1024 bytes, so "MemTotal: 16384256 kB" gives 16000, rounded
        // down.
        return ClampToInt(kilobytes / 1024);
    }
    return std::nullopt;
}

}  // namespace engine
