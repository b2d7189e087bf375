#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/core/EngineSystem.h"

namespace engine {

class Engine;

// Facts about the device the game runs on. Reach it with engine.Service<SystemInfo>().
class SystemInfo final : public EngineSystem {
public:
    // Reads the machine once, when the service is made.
    explicit SystemInfo(Engine& engine);

    // The device's memory in megabytes (1024 × 1024 bytes); 0 when it could not be read.
    int SystemMemorySize() const { return systemMemorySize_; }
    // For a host that learns it another way (a phone), and for tests. Below 0 is refused
    // with one log line.
    void SetSystemMemorySize(int megabytes);

    // The machine's memory in megabytes: sysconf's physical pages, else /proc/meminfo.
    static int ReadSystemMemorySize();
    // The MemTotal line of /proc/meminfo's text, in megabytes.
    static std::optional<int> ParseMemInfo(std::string_view text);

private:
    int systemMemorySize_ = 0;
};

}  // namespace engine
