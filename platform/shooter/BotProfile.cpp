/*
 * Maps a difficulty text to a pair of behaviour and accuracy, then fills in the numbers for that
 * pair. FromDifficulty picks the pair and Make does the filling; the two halves are independent,
 * so Make also accepts pairs that no difficulty yields.
 */
#include "platform/shooter/BotProfile.h"

#include "platform/shooter/GameContract.h"

namespace shooter {

BotProfile BotProfile::FromDifficulty(std::string_view difficulty) {
    if (difficulty == contract::difficulty::Hard) {
        return Make(Behaviour::Aggressive, Accuracy::Professional);
    }
    if (difficulty == contract::difficulty::Medium) {
        return Make(Behaviour::Passive, Accuracy::Casual);
    }
    // Unknown texts end here as well, so a mistyped or differently cased difficulty gives the
    // weakest shot.
    return Make(Behaviour::Protective, Accuracy::Novice);
}

BotProfile BotProfile::Make(Behaviour behaviour, Accuracy accuracy) {
    BotProfile profile;
    profile.behaviour = behaviour;
    profile.accuracy = accuracy;
    // Neither switch has a default: a new enumerator without its own case would keep the header's
    // initial values, such as a sight range of 0.
    switch (behaviour) {
        case Behaviour::Aggressive:
            // Sees far, runs you down and keeps the pressure on.
            profile.sightRange = 45.0f;
            profile.keepDistance = 6.0f;
            profile.patrolRadius = 25.0f;
            profile.moveSpeed = 5.5f;
            profile.fireIntervalScale = 1.0f;
            break;
        case Behaviour::Passive:
            // Holds back: engages from mid range and fires less often.
            profile.sightRange = 36.0f;
            profile.keepDistance = 16.0f;
            profile.patrolRadius = 12.0f;
            profile.moveSpeed = 4.0f;
            // Multiplies the weapon's interval: a gun with 0.35 seconds between shots fires every
            // 0.77 seconds.
            profile.fireIntervalScale = 2.2f;
            break;
        case Behaviour::Protective:
            // Cautious: short sight, comes in slowly and stops short of you.
            profile.sightRange = 30.0f;
            profile.keepDistance = 18.0f;
            profile.patrolRadius = 5.0f;
            profile.moveSpeed = 3.5f;
            profile.fireIntervalScale = 2.2f;
            break;
    }
    // Sets only spread and reaction time, so it never overrides the behaviour's values.
    switch (accuracy) {
        case Accuracy::Professional:
            profile.spreadDegrees = 1.0f;
            profile.reactionSeconds = 0.25f;
            break;
        case Accuracy::Casual:
            profile.spreadDegrees = 12.0f;
            profile.reactionSeconds = 0.9f;
            break;
        case Accuracy::Novice:
            profile.spreadDegrees = 14.0f;
            profile.reactionSeconds = 1.2f;
            break;
    }
    return profile;
}

}  // namespace shooter
