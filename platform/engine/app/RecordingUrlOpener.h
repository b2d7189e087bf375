#pragma once

#include <string>
#include <vector>

#include "platform/engine/app/UrlOpener.h"

namespace engine {

// The headless opener, and the one tests use: it opens nothing and keeps every address it
// was given, in order.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& address) override {
        opened_.push_back(address);
        return true;
    }

    const std::vector<std::string>& Opened() const { return opened_; }
    void Clear() { opened_.clear(); }

private:
    std::vector<std::string> opened_;
};

}  // namespace engine
