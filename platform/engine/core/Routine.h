#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

// A timed routine: a C++20 coroutine that waits and then continues.
//
//     Routine GameOverWait() {
//         co_await Seconds(3);       // game time: stands still at time scale 0
//         co_await RealSeconds(1);   // real time: goes on at time scale 0
//         co_await NextFrame();
//         co_await Until([this] { return ready; });
//         co_await OtherRoutine();   // runs a sub-routine to its end
//     }
//
// Start it with Component::StartRoutine: it runs at once up to its first wait. It belongs to
// that component's object and is killed (never resumed, its locals destroyed) when the
// object becomes inactive or is destroyed. Due routines resume in the order they were
// started. A wait always lasts at least until the next frame, except EndOfFrame, which
// resumes at the end of the current one.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(HandleType finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t record = 0;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any

        Routine get_return_object() { return Routine(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception();
    };

    // Awaiting a routine runs it as a sub-routine: the caller continues when it ends.
    struct SubroutineAwaiter {
        HandleType child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(HandleType parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const noexcept { return static_cast<bool>(handle_); }

    SubroutineAwaiter operator co_await() && noexcept { return {handle_}; }

    // Scheduler side: takes the coroutine over.
    HandleType Release() noexcept { return std::exchange(handle_, {}); }

private:
    explicit Routine(HandleType handle) : handle_(handle) {}
    void Reset() noexcept {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    HandleType handle_;
};

// Identifies a started routine, to stop it or ask whether it still runs.
struct RoutineHandle {
    std::uint32_t record = 0;
    // The routine's place in the start order, which no later start repeats: a handle to a
    // routine that ended does not match the next one started in the same record. 0: none.
    std::uint64_t startOrder = 0;
    constexpr explicit operator bool() const noexcept { return startOrder != 0; }
    constexpr bool operator==(const RoutineHandle&) const = default;
};

// Waits this many seconds of game time (frozen while the time scale is 0).
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType routine) const;
    void await_resume() const noexcept {}
};

// Waits this many seconds of real time, whatever the time scale.
struct RealSeconds {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType routine) const;
    void await_resume() const noexcept {}
};

// Waits until the routines' turn in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType routine) const;
    void await_resume() const noexcept {}
};

// Waits until the end of this frame, after every late update.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType routine) const;
    void await_resume() const noexcept {}
};

// Waits until the predicate holds; it is tested once a frame, from the next frame on.
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> condition) : predicate(std::move(condition)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType routine);
    void await_resume() const noexcept {}
};

}  // namespace engine
