#pragma once

#include <functional>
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
// builders add them, drawn or as the way to draw them: a picture added by its maker is drawn
// the first time it is found (an image on screen, an audit), so a screen that never shows it
// never pays for it. An image whose name is unknown, or whose maker gave nothing, draws as a
// plain rectangle of its colour, and the library says so in one line per name. Reach it with
// engine.Service<PictureLibrary>().
class PictureLibrary final : public EngineSystem {
public:
    explicit PictureLibrary(Engine& engine);

    using Maker = std::function<std::shared_ptr<Texture>()>;

    // Replaces a picture (drawn or not) of the same name.
    void Add(std::string name, std::shared_ptr<Texture> texture);
    // The picture `make` draws, drawn on the first Find of `name`; replaces one of the same
    // name. The maker runs at most once for this library.
    void AddMaker(std::string name, Maker make);
    // Whether a picture has that name, drawn yet or not.
    bool Has(std::string_view name) const;
    // Whether the picture of that name has been drawn (false for an unknown name).
    bool Drawn(std::string_view name) const;
    // nullptr, and one log line per name, when no picture has that name or its maker drew
    // nothing.
    std::shared_ptr<Texture> Find(std::string_view name);

private:
    struct Entry {
        std::string name;
        std::shared_ptr<Texture> texture;
        Maker make;  // empty once it has run
    };
    Entry* Named(std::string_view name);
    void Report(std::string_view name, std::string_view why);

    std::vector<Entry> pictures_;
    std::vector<std::string> reported_;
};

}  // namespace engine::render
