#pragma once

namespace shooter {

// What a framework bullet calls on one of the game's own enemies (a collider tagged AI):
// every hit deals the same amount, whatever the part hit. The game's enemy component
// implements it; the bullet finds it on the hit object or one of its parents.
class IEnemyDamageReceiver {
public:
    virtual ~IEnemyDamageReceiver() = default;
    virtual void GetDamage(int amount) = 0;
    // A dead enemy's body still takes bullets, but a hit on it is no hit.
    virtual bool IsDead() const { return false; }
};

}  // namespace shooter
