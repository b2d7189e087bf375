#include "game/scenes/GunPictures.h"

#include "game/art/ModelPictures.h"
#include "game/scenes/BriefingTable.h"
#include "game/scenes/GunTable.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/render/PictureLibrary.h"

namespace game {

void GunPictures::AddTo(engine::Engine& engine) {
    auto& pictures = engine.Service<engine::render::PictureLibrary>();
    if (pictures.Has(BriefingTable::kFlyerPicture)) {
        return;
    }
    // The shop's guns are the models of the same index, in the shop's order.
    for (int gun = 0; gun < GunTable::kGunCount; ++gun) {
        pictures.Add(GunTable::Of(gun).picture, ModelPictures::Gun(gun));
    }
    pictures.Add(BriefingTable::kWalkerPicture, ModelPictures::Creature(CreatureArt::Kind::Walker));
    pictures.Add(BriefingTable::kAttackerPicture, ModelPictures::Creature(CreatureArt::Kind::Attacker));
    pictures.Add(BriefingTable::kFlyerPicture, ModelPictures::Creature(CreatureArt::Kind::Flyer));
}

}  // namespace game
