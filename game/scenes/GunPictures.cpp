#include "game/scenes/GunPictures.h"

#include "game/art/ModelPictures.h"
#include "game/content/BriefingTable.h"
#include "game/content/GunTable.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/render/PictureLibrary.h"

namespace game {

void GunPictures::AddTo(engine::Engine& engine) {
    auto& pictures = engine.Service<engine::render::PictureLibrary>();
    if (pictures.Has(BriefingTable::kFlyerPicture)) {
        return;
    }
    // Rendering a picture on the CPU takes milliseconds, and the pictures never change: each
    // is drawn the first time a screen shows it, once for the run, and every engine's library
    // shares it, as the font atlas is shared.
    // The shop's guns are the models of the same index, in the shop's order.
    for (int gun = 0; gun < GameSizes::kGuns; ++gun) {
        pictures.AddMaker(GunTable::Of(gun).picture, [gun] { return ModelPictures::Gun(gun); });
    }
    pictures.AddMaker(BriefingTable::kWalkerPicture,
                      [] { return ModelPictures::Creature(CreatureArt::Kind::Walker); });
    pictures.AddMaker(BriefingTable::kAttackerPicture,
                      [] { return ModelPictures::Creature(CreatureArt::Kind::Attacker); });
    pictures.AddMaker(BriefingTable::kFlyerPicture,
                      [] { return ModelPictures::Creature(CreatureArt::Kind::Flyer); });
}

}  // namespace game
