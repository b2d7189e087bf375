#include "game/ads/FireBaseEventHandler.h"

namespace game {

void FireBaseEventHandler::SendEventString(const std::string& /*str*/) {
    // No analytics in this game: the event is dropped on purpose.
}

}  // namespace game
