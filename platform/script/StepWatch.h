#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace script {

// Ends the process when one step of a script takes too long (see
// ScenarioSettings::stuckStepSeconds). Its thread starts with the first step it watches.
class StepWatch {
public:
    StepWatch() = default;
    ~StepWatch();
    StepWatch(const StepWatch&) = delete;
    StepWatch& operator=(const StepWatch&) = delete;

    // From now until Stop, a step of `seconds` is the most; after that the line (already
    // formatted, the script's name in it) is logged and the process exits with status 2.
    void Start(double seconds, const std::string& line);
    void Stop();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    bool quit_ = false;
    bool watching_ = false;
    std::chrono::steady_clock::time_point deadline_;
    std::string line_;
};

}  // namespace script
