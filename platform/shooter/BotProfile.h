#pragma once

#include <string_view>

namespace shooter {

// How a bot fights, set from the game's stored difficulty (contract::keys::Difficulty) when
// the bot is created: Hard gives an aggressive professional, Medium a passive casual shot,
// anything else (Easy, the empty text included) a protective novice. Every number here is
// felt in play: how far the bot sees, how far it will come for you, how long it takes to
// react and how wide its shots scatter.
class BotProfile {
public:
    enum class Behaviour { Aggressive, Passive, Protective };
    enum class Accuracy { Professional, Casual, Novice };

    Behaviour behaviour = Behaviour::Protective;
    Accuracy accuracy = Accuracy::Novice;

    // Behaviour.
    float sightRange = 0.0f;         // metres within which it spots an enemy in the open
    float keepDistance = 0.0f;       // metres it closes to before it stands and shoots
    float patrolRadius = 0.0f;       // metres from its post it wanders while it sees nobody
    float moveSpeed = 0.0f;          // metres per second
    float fireIntervalScale = 1.0f;  // times the weapon's interval between shots
    // Accuracy.
    float spreadDegrees = 0.0f;    // half-angle of the cone its shots scatter in
    float reactionSeconds = 0.0f;  // from spotting a target to its first shot

    static BotProfile FromDifficulty(std::string_view difficulty);
    static BotProfile Make(Behaviour behaviour, Accuracy accuracy);
};

}  // namespace shooter
