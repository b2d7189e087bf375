#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/render/RenderTypes.h"

namespace engine::render {

// What a particle looks like: soft smoke and dust blend over what is behind them, blood drops
// are small and solid, a muzzle flash and sparks add light.
enum class ParticleMaterial : std::uint8_t { Smoke, Dust, Blood, Flash, Sparks };
inline constexpr int kParticleMaterialCount = 5;
// Whether a material adds its light instead of covering what is behind it.
constexpr bool Glows(ParticleMaterial material) {
    return material == ParticleMaterial::Flash || material == ParticleMaterial::Sparks;
}

// Particles in the world: a fixed pool of `capacity` made once on wake and reused (a new
// particle takes a dead one's slot, or, when all are alive, the oldest's), so emitting never
// allocates. It emits `rate` particles a second from its object along the object's forward
// while `playing`, and bursts anywhere on request (impacts, a creature's fall). Each particle
// lives its lifetime, leaves at a speed within the cone `spread` around its direction, is
// pulled down by `gravity`, slowed by `drag`, and grows and fades from its start size and
// colour to its end ones. Cosmetic: it draws from its own random stream, and the graphics
// quality's particle share scales how many it emits. The renderer draws every emitter's
// live particles of one material in one instanced call.
class ParticleEmitter final : public Component {
public:
    struct Settings {
        ParticleMaterial material = ParticleMaterial::Smoke;
        std::size_t capacity = 64;
        float rate = 0.0f;
        float lifetime = 1.0f;
        // Each particle's lifetime varies by up to this share either way.
        float lifetimeSpread = 0.25f;
        float speedMin = 0.5f;
        float speedMax = 1.5f;
        // Half angle of the cone particles leave in, in degrees (180: every way).
        float spread = 25.0f;
        float sizeStart = 0.1f;
        float sizeEnd = 0.4f;
        Rgba colorStart{1.0f, 1.0f, 1.0f, 1.0f};
        Rgba colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
        // Metres per second squared, down.
        float gravity = 0.0f;
        // Share of its speed a particle loses each second.
        float drag = 0.0f;
        // Particles start this far around the point they are emitted at.
        float radius = 0.0f;
    };

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        // 0 for a free slot.
        float lifetime = 0.0f;
    };

    Settings settings;
    bool playing = false;

    void OnWake() override;
    // Listed with the renderer while live, so frames find it without walking the scene.
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // Emits `count` particles (times the quality's share, at least one) at `position`, leaving
    // in the cone around `direction`.
    void Burst(Vector3 position, Vector3 direction, int count);
    // Moves every particle on by `seconds`, and emits while playing (OnUpdate does this with
    // the frame's game time).
    void Advance(float seconds);
    void Clear();

    std::size_t Capacity() const { return particles_.size(); }
    std::size_t LiveCount() const { return live_; }
    const std::vector<Particle>& Particles() const { return particles_; }
    // The size and colour of a live particle at its age.
    float SizeOf(const Particle& particle) const;
    Rgba ColorOf(const Particle& particle) const;

private:
    friend class Renderer;

    void Emit(Vector3 position, Vector3 direction);
    Vector3 DirectionIn(Vector3 axis);

    std::vector<Particle> particles_;
    std::size_t live_ = 0;
    std::size_t cursor_ = 0;
    float owed_ = 0.0f;
    Random random_{0x9a27c1eULL};
    // Where it sits in the renderer's list (UINT32_MAX: not listed).
    std::uint32_t listSlot_ = UINT32_MAX;
};

}  // namespace engine::render
