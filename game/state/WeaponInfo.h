#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/core/Component.h"

namespace game {

// What the gun shop shows and equips for one gun model; every field is set in the scene.
class WeaponInfo final : public engine::Component {
public:
    // The category shown under the gun's name.
    std::string WeaponType;
    // The display name.
    std::string weaponName;
    // Price in coins.
    std::int32_t Price = 0;
    // The shooter framework's gun id, stored under SelectedGun when equipped. It is not the
    // gun's place n in the shop, which names its ownership key "Gun" + n.
    std::int32_t Id = 0;
    // Shown as the fill of four bars, each from 0 to 1.
    float Damage = 0.0f;
    float MaxZoom = 0.0f;
    float Range = 0.0f;
    float ReloadSpeed = 0.0f;
};

}  // namespace game
