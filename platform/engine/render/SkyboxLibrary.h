#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/render/Material.h"

namespace engine {
class Engine;
}

namespace engine::render {

// The skies the scenes' render settings name ("Sky_Day_01"), made in code. It starts with the
// game's day, dusk and overcast skies; scenes may add their own. Reach it with
// engine.Service<SkyboxLibrary>().
class SkyboxLibrary final : public EngineSystem {
public:
    static constexpr std::string_view kDay = "Sky_Day_01";
    static constexpr std::string_view kDayClear = "Sky_Day_02";
    static constexpr std::string_view kDusk = "Sky_Dusk_01";
    static constexpr std::string_view kOvercast = "Sky_Overcast_01";

    explicit SkyboxLibrary(Engine& engine);

    void Add(SkyboxMaterial sky);
    // The sky of that name; nullptr, and one log line per name, when there is none.
    std::shared_ptr<const SkyboxMaterial> Find(std::string_view name);

private:
    std::vector<std::shared_ptr<const SkyboxMaterial>> skies_;
    std::vector<std::string> reported_;
};

}  // namespace engine::render
