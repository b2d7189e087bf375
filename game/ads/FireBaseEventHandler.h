#pragma once

#include <string>

#include "platform/engine/core/Component.h"

namespace game {

// The analytics hook a control may call. The game records and sends nothing.
class FireBaseEventHandler final : public engine::Component {
public:
    void SendEventString(const std::string& str);
};

}  // namespace game
