/*
 * Hands a link button's address unchanged to the application service, which opens it.
 */
#include "game/menus/OpenAURL.h"

#include "platform/engine/app/Application.h"
#include "platform/engine/core/Engine.h"

namespace game {

void OpenAURL::OpenURL(std::string url) {
    GetEngine().Service<engine::Application>().OpenURL(url);
}

}  // namespace game
