#pragma once

#include <functional>
#include <string>

namespace adsdk {

// Told once per init call how initialisation ended; state 200 means success.
struct InitListener {
    std::function<void(int state, const std::string& message)> onStateChange;
};

}  // namespace adsdk
