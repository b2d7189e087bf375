#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local calendar date and wall-clock time, as the player's device shows it. It has no
// time zone: the game compares two local times taken on the same device.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;

    // "2026-12-23T14:05:09".
    std::string ToIso8601() const;
    // Reads what ToIso8601 writes (also with a space instead of 'T', fractional seconds or a
    // trailing zone designator, which are ignored); empty for anything else, including
    // out-of-range fields such as the 30th of February.
    static std::optional<LocalDateTime> ParseIso8601(std::string_view text);

    // Seconds from 1970-01-01T00:00:00 on the same local calendar.
    std::int64_t ToSecondsSinceEpoch() const;
    static LocalDateTime FromSecondsSinceEpoch(std::int64_t seconds);
    LocalDateTime PlusSeconds(std::int64_t seconds) const {
        return FromSecondsSinceEpoch(ToSecondsSinceEpoch() + seconds);
    }
    // Seconds from `earlier` to this; negative when this is before it.
    std::int64_t SecondsSince(const LocalDateTime& earlier) const {
        return ToSecondsSinceEpoch() - earlier.ToSecondsSinceEpoch();
    }

    bool operator==(const LocalDateTime&) const = default;
};

// Where the engine reads real time from. The desktop host and the phone use SystemClock;
// tests use ManualClock to decide what "now" is.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds on a steady clock, for measuring frame times.
    virtual double MonotonicSeconds() = 0;
    virtual LocalDateTime LocalNow() = 0;
};

class SystemClock final : public Clock {
public:
    double MonotonicSeconds() override;
    LocalDateTime LocalNow() override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(LocalDateTime start = {2026, 1, 1, 12, 0, 0}) : local_(start) {}

    double MonotonicSeconds() override { return monotonic_; }
    LocalDateTime LocalNow() override { return local_; }

    // Moves both clocks on.
    void Advance(double seconds);
    void SetLocalNow(const LocalDateTime& now) { local_ = now; }

private:
    double monotonic_ = 0.0;
    double carry_ = 0.0;  // fractions of a second not yet shown on the wall clock
    LocalDateTime local_;
};

}  // namespace engine
