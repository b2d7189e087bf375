#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {

class GunSelection;

// What the gun shop's buttons say about the selected gun, from what the player owns, holds
// and can pay: the shop's controller decides, this only tells it truly.
struct GunShopLook {
    enum class Equip { InHand, Owned, Locked };
    Equip equip = Equip::Locked;
    bool affordable = false;
    std::int32_t missingCoins = 0;  // 0 when the balance pays the price

    static GunShopLook Of(bool owned, bool inHand, std::int32_t price, std::int32_t balance);
    // "EQUIPPED", "OWNED" or "LOCKED".
    std::string EquipCaption() const;
    // "You need 250 more coins" under the not-enough-coins notice's title.
    static std::string MissingText(std::int32_t missingCoins);
};

// Keeps the shop's faces true after every selection, purchase and payment: the equip button's
// caption and its padlock or lit face, and how many coins the not-enough-coins notice says
// are missing.
class GunShopFace final : public engine::Component {
public:
    engine::Ref<GunSelection> Shop;
    engine::Ref<engine::Text> EquipCaption;
    engine::Ref<engine::Image> EquipFace;
    engine::Ref<engine::SceneObject> EquipLock;
    engine::Ref<engine::Text> NoticeDetail;

    void OnLateUpdate() override;
    // The same at once (the scene's first frame, and tests).
    void Refresh();
};

}  // namespace game
