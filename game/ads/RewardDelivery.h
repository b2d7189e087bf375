#pragma once

#include <string>

namespace game {

// One earned reward as it reaches the screens: who asked for it. The tag is the request record
// (StaticValues::RewardedAdEventString) as it reads when the reward arrives, after the
// requester has written it; the gun shop, the gun offer and the revive write none, so their
// rewards carry the tag of the last requester that did.
struct RewardDelivery {
    std::string requestTag;
};

}  // namespace game
