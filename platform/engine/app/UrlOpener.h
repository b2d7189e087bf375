#pragma once

#include <string>

namespace engine {

// Hands a checked web address to whatever shows it: the desktop's opener program, the
// phone's browser or store, or (headless) a list. The Application checks every address
// before it gets here; an opener only opens.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False, with one log line, when the address could not be handed on.
    virtual bool Open(const std::string& address) = 0;
};

}  // namespace engine
