#pragma once

namespace shooter {

// What the framework calls on the mission's controller (the object tagged
// contract::tags::CustomUI) after the local player has died, so that the game can offer its
// revive.
class IPlayerDeathReceiver {
public:
    virtual ~IPlayerDeathReceiver() = default;
    virtual void GameOver() = 0;
};

}  // namespace shooter
