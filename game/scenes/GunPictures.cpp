#include "game/scenes/GunPictures.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/art/ModelPictures.h"
#include "game/content/BriefingTable.h"
#include "game/content/GunTable.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/render/PictureLibrary.h"

namespace game {
namespace {

using Pictures = std::vector<std::pair<std::string, std::shared_ptr<engine::render::Texture>>>;

// Rendering the set on the CPU takes tens of milliseconds, and the pictures never change: they
// are made once for the run and every engine's library shares them, as the font atlas is
// shared.
const Pictures& Rendered() {
    static const Pictures rendered = [] {
        Pictures made;
        // The shop's guns are the models of the same index, in the shop's order.
        for (int gun = 0; gun < GameSizes::kGuns; ++gun) {
            made.emplace_back(GunTable::Of(gun).picture, ModelPictures::Gun(gun));
        }
        made.emplace_back(BriefingTable::kWalkerPicture,
                          ModelPictures::Creature(CreatureArt::Kind::Walker));
        made.emplace_back(BriefingTable::kAttackerPicture,
                          ModelPictures::Creature(CreatureArt::Kind::Attacker));
        made.emplace_back(BriefingTable::kFlyerPicture,
                          ModelPictures::Creature(CreatureArt::Kind::Flyer));
        return made;
    }();
    return rendered;
}

}  // namespace

void GunPictures::AddTo(engine::Engine& engine) {
    auto& pictures = engine.Service<engine::render::PictureLibrary>();
    if (pictures.Has(BriefingTable::kFlyerPicture)) {
        return;
    }
    for (const auto& [name, picture] : Rendered()) {
        pictures.Add(name, picture);
    }
}

}  // namespace game
