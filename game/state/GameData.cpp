/*
 * Stores the first-shot flag and notifies its subscribers on real changes.
 */
#include "game/state/GameData.h"

namespace game {

void GameData::SetFirstShotFired(bool value) {
    if (firstShotFired == value) {
        return;
    }
    firstShotFired = value;
    OnShotFired.Raise(value);
}

}  // namespace game
