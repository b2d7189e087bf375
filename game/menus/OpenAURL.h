#pragma once

#include <string>

#include "platform/engine/core/Component.h"

namespace game {

// Link buttons: each passes its own address. Only http, https and the store's addresses are
// opened, never through a shell; anything else is refused with one log line.
class OpenAURL final : public engine::Component {
public:
    void OpenURL(std::string url);
};

}  // namespace game
