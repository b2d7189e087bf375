#pragma once

#include "game/gameplay/MainCameraRef.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/render/ParticleEmitter.h"

namespace engine {
class Scene;
}

namespace game {

// The level's particles: smoke and a flash at the gun's muzzle on every shot, dust where a
// bullet strikes the ground, sparks off walls and hard props, blood from a hit body, dust
// kicked up by walking creatures and the cloud of a creature's fall. One emitter per effect
// under the level's "Effects" object, each a fixed pool, so effects never make objects while a
// level plays and every effect of a kind is one instanced draw. Cosmetic: it reads the
// gameplay, never changes it, and its emitters draw from their own random streams.
class LevelEffects final : public engine::Component {
public:
    // What a bullet struck: the ground throws dust, stone (rock, walls) dust and a few sparks,
    // metal (barrels, the arena's machines) sparks, wood (crates, fences, trees, cover)
    // splinters of dust; a body bleeds. A surface the effect cannot tell goes by its slope:
    // the flat throws dust, the steep sparks.
    enum class Hit { Surface, Ground, Stone, Metal, Wood, Body };

    // Makes "Effects" with its emitters in `scene`, and has the framework's pooled impacts
    // ("impact", "blood") burst their particles when they show.
    static void Build(engine::Scene& scene);
    // The level's effects, if the active scenes have them.
    static LevelEffects* Of(engine::Engine& engine);

    engine::Ref<engine::render::ParticleEmitter> smoke;
    engine::Ref<engine::render::ParticleEmitter> flash;
    engine::Ref<engine::render::ParticleEmitter> dust;
    engine::Ref<engine::render::ParticleEmitter> sparks;
    engine::Ref<engine::render::ParticleEmitter> blood;
    engine::Ref<engine::render::ParticleEmitter> fall;

    void OnUpdate() override;

    void Impact(engine::Vector3 point, engine::Vector3 normal, Hit hit);
    void Muzzle(engine::Vector3 point, engine::Vector3 forward);
    void CreatureFell(engine::Vector3 at);

private:
    bool flashWasShowing_ = false;
    MainCameraRef camera_;
    float toFootsteps_ = 0.0f;
};

// On a pooled impact: bursts the level's particles each time the pool shows it, telling what
// it struck from the surface under it.
class ImpactParticles final : public engine::Component {
public:
    LevelEffects::Hit hit = LevelEffects::Hit::Surface;
    void OnEnable() override;

    // What the surface at `point` facing `normal` is made of, by the material of the object
    // whose collider is there; Surface when none is.
    static LevelEffects::Hit SurfaceAt(engine::Engine& engine, engine::Vector3 point, engine::Vector3 normal);

private:
    // The level's effects, found once: the pool enables an impact at every hit of a fight.
    LevelEffects* Effects();

    engine::Ref<LevelEffects> effects_;
};

}  // namespace game
