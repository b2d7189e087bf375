#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/RenderTypes.h"
#include "platform/engine/render/Texture.h"

namespace engine::render {

// How a surface is drawn: a colour, an optional texture, lit by the scene's light or
// unlit (flashes, the sky-lit effects), opaque or transparent (blended, drawn after the
// sky, back to front). Shared by every renderer that uses it; opaque meshes are drawn
// sorted by material, so a change of material is a set-pass call.
class Material {
public:
    struct Settings {
        std::string name;
        Rgba color{};
        std::shared_ptr<Texture> texture{};
        bool lit = true;
        bool transparent = false;
        // Light the material gives off itself, added after lighting (a muzzle flash).
        float emission = 0.0f;
    };

    explicit Material(Settings settings);
    static std::shared_ptr<Material> Make(Settings settings) {
        return std::make_shared<Material>(std::move(settings));
    }

    const std::string& Name() const { return settings_.name; }
    Rgba Color() const { return settings_.color; }
    const std::shared_ptr<Texture>& GetTexture() const { return settings_.texture; }
    bool Lit() const { return settings_.lit; }
    bool Transparent() const { return settings_.transparent; }
    float Emission() const { return settings_.emission; }
    // Unique for the run; the sort key of opaque drawing.
    std::uint64_t Id() const { return id_; }

private:
    Settings settings_;
    std::uint64_t id_;
};

using MaterialPtr = std::shared_ptr<const Material>;

// A sky: a vertical gradient from the zenith through the horizon to the ground below it,
// with a sun disc and its glow.
struct SkyboxMaterial {
    std::string name;
    Rgba zenith{0.25f, 0.5f, 0.9f, 1.0f};
    Rgba horizon{0.75f, 0.85f, 0.95f, 1.0f};
    Rgba ground{0.35f, 0.33f, 0.3f, 1.0f};
    Rgba sun{1.0f, 0.95f, 0.8f, 1.0f};
    // Towards the sun, from the viewer.
    Vector3 sunDirection{0.3f, 0.6f, 0.7f};
    // Angular radius of the disc, in degrees.
    float sunSize = 2.5f;
};

}  // namespace engine::render
