#include "game/boot/FrameworkSettings.h"

#include <string>

#include "game/boot/SceneMap.h"
#include "game/state/StaticValues.h"
#include "platform/engine/core/Engine.h"
#include "platform/shooter/NetworkWrapper.h"
#include "platform/shooter/ScopeZoomSource.h"

namespace game {

void FrameworkSettings::Apply(engine::Engine& engine) {
    engine.Service<shooter::NetworkWrapper>().SetAfterDisconnectScene(
        std::string(SceneMap::kResultsSceneName));
    // Read at each gun's first draw, so a change of the static value reaches later guns.
    engine.Service<shooter::ScopeZoomSource>().SetProvider(
        [] { return static_cast<float>(StaticValues::SniperScopeZoom); });
}

}  // namespace game
