#pragma once

#include "game/ads/RewardAdWait.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

// The rewarded-ad dialog the gun shop and the results screen put over everything: the
// "AdsPrefab" dialog with its failure text "Box/LoadFailedText" and its close cross
// "Box/CloseButton", which cancels the wait. Hidden until a screen opens it.
RewardAdWait& AddAdWaitDialog(engine::SceneObject& canvas);

}  // namespace game
