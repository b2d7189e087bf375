#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/engine/core/Math.h"

namespace testsupport {

// A hash of what happened in a run, fed value by value (FNV-1a over 64-bit words). Tests
// that pin a run compare the final value against one written into the test, so a change of
// behaviour shows up between builds and after a refactoring, not only between two runs of
// one program.
class RunHash {
public:
    void Add(std::uint64_t value) {
        hash_ ^= value;
        hash_ *= 1099511628211ULL;
    }
    void Add(std::int64_t value) { Add(static_cast<std::uint64_t>(value)); }
    void Add(int value) { Add(static_cast<std::int64_t>(value)); }
    void Add(bool value) { Add(static_cast<std::uint64_t>(value ? 1 : 0)); }
    // To three decimals (millimetres, thousandths of a degree or of a health point): all a
    // player could ever tell apart. Rounding also makes -0 and +0 the same.
    void Add(float value) { Add(static_cast<std::int64_t>(std::llround(value * 1000.0f))); }
    void Add(engine::Vector3 position) {
        Add(position.x);
        Add(position.y);
        Add(position.z);
    }
    void Add(std::string_view text) {
        Add(static_cast<std::uint64_t>(text.size()));
        for (const char c : text) {
            Add(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
        }
    }

    std::uint64_t Value() const { return hash_; }
    // As a test writes a pinned value: 0x and sixteen hexadecimal digits.
    static std::string Hex(std::uint64_t value) {
        char text[19];
        std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
        return text;
    }

private:
    std::uint64_t hash_ = 1469598103934665603ULL;
};

}  // namespace testsupport
