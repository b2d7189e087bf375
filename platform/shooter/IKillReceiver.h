#pragma once

namespace shooter {

// What the framework calls on the mission's controller (the object tagged
// contract::tags::CustomUI) when one of its bots dies: the game counts every bot death as
// one kill, whatever the team.
class IKillReceiver {
public:
    virtual ~IKillReceiver() = default;
    virtual void NexKill() = 0;
};

}  // namespace shooter
