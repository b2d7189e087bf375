/*
 * Checks how SystemInfo gets the machine's memory in megabytes. One test compares the live service
 * value with a parse of /proc/meminfo, one sets the value by hand, and a table feeds fixed text to
 * the static parser, which needs no engine.
 */
#include "platform/engine/app/SystemInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"

namespace {

using engine::SystemInfo;

TEST(SystemInfoTest, TheMachinesMemoryIsRead) {
    engine::Engine engine;
    const int size = engine.Service<SystemInfo>().SystemMemorySize();
    EXPECT_GE(size, 64);
    // sysconf's physical pages and /proc/meminfo's MemTotal count the same memory.
    std::ifstream file("/proc/meminfo");
    std::stringstream text;
    text << file.rdbuf();
    const std::optional<int> fromMemInfo = SystemInfo::ParseMemInfo(text.str());
    ASSERT_TRUE(fromMemInfo.has_value());
    EXPECT_NEAR(size, *fromMemInfo, 1);
}

TEST(SystemInfoTest, AHostOrTestCanSayHowMuchMemoryTheDeviceHas) {
    engine::Engine engine;
    SystemInfo& info = engine.Service<SystemInfo>();
    info.SetSystemMemorySize(3780);
    EXPECT_EQ(info.SystemMemorySize(), 3780);
    // Capturing starts after the valid call, so the single line counted below comes from the
    // refused -1, which leaves 3780 in place.
    engine::LogCapture log;
    info.SetSystemMemorySize(-1);
    EXPECT_EQ(info.SystemMemorySize(), 3780);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(SystemInfoTest, MemInfoIsReadFromItsMemTotalLine) {
    struct Case {
        const char* text;
        std::optional<int> megabytes;
    };
    // Kilobytes are divided by 1024 and the fraction dropped: 16303780 / 1024 is 15921.66, read as
    // 15921. A missing line, a non-number or a unit other than kB gives no value.
    const Case cases[] = {
        {"MemTotal:       16303780 kB\nMemFree:         1234 kB\n", 15921},
        {"MemFree: 5 kB\nMemTotal: 3870720 kB", 3780},
        {"MemTotal:\t2048 kB\n", 2},
        {"MemFree: 5 kB\n", std::nullopt},
        {"MemTotal: lots kB\n", std::nullopt},
        {"MemTotal: 2048 MB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemInfo::ParseMemInfo(c.text), c.megabytes) << c.text;
    }
}

}  // namespace
