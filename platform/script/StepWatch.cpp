#include "platform/script/StepWatch.h"

#include <cstdlib>

#include "platform/engine/log/Log.h"

namespace script {

StepWatch::~StepWatch() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void StepWatch::Start(double seconds, const std::string& line) {
    {
        std::lock_guard lock(mutex_);
        watching_ = true;
        deadline_ = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(seconds));
        if (line_ != line) {
            line_ = line;
        }
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Run(); });
        }
    }
    wake_.notify_all();
}

void StepWatch::Stop() {
    std::lock_guard lock(mutex_);
    watching_ = false;
}

void StepWatch::Run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (!watching_) {
            wake_.wait(lock);
            continue;
        }
        if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && watching_ && !quit_ &&
            std::chrono::steady_clock::now() >= deadline_) {
            // The main thread is inside Lua's C code and never comes back: nothing but ending
            // the process stops it. The line goes through the log first (stderr is unbuffered).
            engine::Log::Error(line_);
            std::_Exit(2);
        }
    }
}

}  // namespace script
