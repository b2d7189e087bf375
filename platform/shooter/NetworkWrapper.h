#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Event.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace shooter {

// What one player tells the others. Offline there are no others, so the current room's
// messages are kept in order (and raised as an event) for the match's own listeners: the kill
// feed, tests. Connecting opens a new room, which starts with none.
struct NetworkMessage {
    enum class Kind { Death, Removal, BotWeapon };
    Kind kind = Kind::Death;
    int viewId = 0;       // the network view the message is about
    std::string subject;  // the object's name (the victim, the removed object, the bot)
    std::string detail;   // the killer's name for a death, the weapon for a bot weapon
    bool headshot = false;
};

// The match's connection, in offline mode: one room on this device and nobody else in it.
// Connect opens it, Disconnect closes it and, once closed, loads the after-disconnect scene
// (the results screen) by name. Reach it with engine.Service<shooter::NetworkWrapper>().
class NetworkWrapper final : public engine::EngineSystem {
public:
    enum class State { Disconnected, Connected };

    explicit NetworkWrapper(engine::Engine& engine);

    void Connect();
    // Closes the room and loads the after-disconnect scene; already disconnected: nothing.
    void Disconnect();
    State GetState() const { return state_; }
    bool IsConnected() const { return state_ == State::Connected; }

    const std::string& AfterDisconnectScene() const { return afterDisconnectScene_; }
    void SetAfterDisconnectScene(std::string sceneName) {
        afterDisconnectScene_ = std::move(sceneName);
    }

    // A fresh network view id for an object that takes part in the match (never 0).
    int AllocateViewId() { return ++lastViewId_; }

    void AnnounceDeath(int viewId, std::string_view victim, std::string_view killer, bool headshot);
    void ShareBotWeapon(int viewId, std::string_view bot, std::string_view weapon);
    // Removes a networked object for every player: announced, then destroyed.
    void Destroy(engine::SceneObject& object, int viewId = 0);

    const std::vector<NetworkMessage>& Sent() const { return sent_; }
    void ClearSent() { sent_.clear(); }

    engine::Event<const NetworkMessage&> MessageSent;
    engine::Event<> Disconnected;

private:
    void Send(NetworkMessage message);

    engine::Engine& engine_;
    State state_ = State::Disconnected;
    std::string afterDisconnectScene_;
    int lastViewId_ = 0;
    std::vector<NetworkMessage> sent_;
};

}  // namespace shooter
