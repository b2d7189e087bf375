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
//
// A texture is laid on by the mesh's own coordinates, or by where the surface is in the world
// (each face takes the texture from the axis it faces most, `tiling` metres to a repeat), so
// boxes, rocks and models without coordinates still show a surface that does not stretch.
class Material {
public:
    enum class Mapping { Mesh, World };

    struct Settings {
        std::string name;
        Rgba color{};
        std::shared_ptr<Texture> texture{};
        bool lit = true;
        bool transparent = false;
        // Light the material gives off itself, added after lighting (a muzzle flash).
        float emission = 0.0f;
        Mapping mapping = Mapping::Mesh;
        // Metres of world to one repeat of the texture, with world mapping.
        float tiling = 2.0f;
        // Opaque lit surfaces cast the sun's shadow unless told not to.
        bool castsShadows = true;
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
    Mapping GetMapping() const { return settings_.mapping; }
    float Tiling() const { return settings_.tiling; }
    bool CastsShadows() const { return settings_.castsShadows && settings_.lit && !settings_.transparent; }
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
    // The light the sky gives the scene: the sun's colour and strength (it shines away from
    // `sunDirection`), what the open sky lights upward faces with, and what the ground
    // throws back onto downward faces.
    Rgba sunLight{1.0f, 0.96f, 0.88f, 1.0f};
    Rgba skyLight{0.5f, 0.56f, 0.66f, 1.0f};
    Rgba groundLight{0.3f, 0.28f, 0.22f, 1.0f};
};

}  // namespace engine::render
