#include "platform/shooter/NetworkWrapper.h"

#include <utility>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"

namespace shooter {

NetworkWrapper::NetworkWrapper(engine::Engine& engine) : engine_(engine) {}

void NetworkWrapper::Connect() {
    state_ = State::Connected;
    // A new room: the last match's messages go, or a game that plays mission after mission
    // would keep every death and bot weapon of every match for as long as it runs.
    sent_.clear();
}

void NetworkWrapper::Disconnect() {
    if (state_ == State::Disconnected) {
        return;
    }
    state_ = State::Disconnected;
    Disconnected.Raise();
    // Offline the room closes at once, so "once disconnected" is now; the load itself
    // lands at the next frame boundary.
    if (afterDisconnectScene_.empty()) {
        engine::Log::Warning("NetworkWrapper: no after-disconnect scene configured");
        return;
    }
    if (!engine_.Scenes().LoadScene(afterDisconnectScene_)) {
        engine::Log::Warningf("NetworkWrapper: after-disconnect scene \"{}\" could not be loaded",
                              afterDisconnectScene_);
    }
}

void NetworkWrapper::AnnounceDeath(int viewId, std::string_view victim, std::string_view killer,
                                   bool headshot) {
    Send({NetworkMessage::Kind::Death, viewId, std::string(victim), std::string(killer), headshot});
}

void NetworkWrapper::ShareBotWeapon(int viewId, std::string_view bot, std::string_view weapon) {
    Send({NetworkMessage::Kind::BotWeapon, viewId, std::string(bot), std::string(weapon), false});
}

void NetworkWrapper::Destroy(engine::SceneObject& object, int viewId) {
    Send({NetworkMessage::Kind::Removal, viewId, object.Name(), {}, false});
    engine_.Destroy(object);
}

void NetworkWrapper::Send(NetworkMessage message) {
    sent_.push_back(message);
    // A listener may send in turn; it gets its own copy, not a reference into the list.
    MessageSent.Raise(message);
}

}  // namespace shooter
