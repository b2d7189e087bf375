#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/render/Texture.h"

namespace engine {
class Engine;
}

namespace engine::render {

// The pictures interface images name (Image::Sprite): names to textures. The game's art
// builders add them; an image whose name is unknown draws as a plain rectangle of its
// colour, and the library says so in one line per name. Reach it with
// engine.Service<PictureLibrary>().
class PictureLibrary final : public EngineSystem {
public:
    explicit PictureLibrary(Engine& engine);

    // Replaces a picture of the same name.
    void Add(std::string name, std::shared_ptr<Texture> texture);
    bool Has(std::string_view name) const;
    // nullptr, and one log line per name, when no picture has that name.
    std::shared_ptr<Texture> Find(std::string_view name);

private:
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> pictures_;
    std::vector<std::string> reported_;
};

}  // namespace engine::render
