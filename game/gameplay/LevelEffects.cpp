/*
 * Sets up a level's shared particle emitters and fires them in bursts for hits, shots, falls and
 * footsteps. Build creates the emitters and registers two impact looks with the pool, each
 * carrying an ImpactParticles. When such an object is enabled, that component works out what was
 * struck and calls Impact on the level's LevelEffects, which picks emitters and counts. Muzzle
 * flashes and footsteps are instead polled in OnUpdate, from the gun view on the main camera and
 * from the living creatures.
 */
#include "game/gameplay/LevelEffects.h"

#include <string>

#include "game/art/ArenaArt.h"
#include "game/gameplay/EnemyResponse.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/GunView.h"
#include "platform/shooter/ImpactPool.h"

namespace game {
namespace {

using engine::render::ParticleEmitter;
using engine::render::ParticleMaterial;
using Settings = ParticleEmitter::Settings;

// How often walking creatures kick up a puff at their feet.
constexpr float kFootstepSeconds = 0.3f;

const Settings kSmoke{.material = ParticleMaterial::Smoke, .capacity = 64, .lifetime = 0.9f, .speedMin = 0.3f,
                      .speedMax = 0.9f, .spread = 35.0f, .sizeStart = 0.04f, .sizeEnd = 0.3f,
                      .colorStart = {0.85f, 0.85f, 0.82f, 0.4f}, .colorEnd = {0.7f, 0.7f, 0.7f, 0.0f},
                      .gravity = -0.4f, .drag = 1.8f};
const Settings kFlash{.material = ParticleMaterial::Flash, .capacity = 16, .lifetime = 0.05f,
                      .lifetimeSpread = 0.1f, .speedMin = 0.0f, .speedMax = 0.3f, .sizeStart = 0.22f,
                      .sizeEnd = 0.12f, .colorStart = {1.0f, 0.85f, 0.5f, 1.0f}, .colorEnd = {1.0f, 0.55f, 0.2f, 0.0f}};
// Has the largest capacity here because bullet hits and the footsteps of all creatures draw on
// this one emitter.
const Settings kDust{.material = ParticleMaterial::Dust, .capacity = 256, .lifetime = 0.9f, .speedMin = 0.4f,
                     .speedMax = 1.8f, .spread = 55.0f, .sizeStart = 0.12f, .sizeEnd = 0.7f,
                     .colorStart = {0.62f, 0.55f, 0.44f, 0.55f}, .colorEnd = {0.6f, 0.54f, 0.45f, 0.0f},
                     .gravity = 0.8f, .drag = 2.5f, .radius = 0.05f};
const Settings kSparks{.material = ParticleMaterial::Sparks, .capacity = 128, .lifetime = 0.35f, .speedMin = 3.0f,
                       .speedMax = 7.0f, .spread = 65.0f, .sizeStart = 0.06f, .sizeEnd = 0.02f,
                       .colorStart = {1.0f, 0.85f, 0.45f, 1.0f}, .colorEnd = {1.0f, 0.35f, 0.1f, 0.0f},
                       .gravity = 9.8f, .drag = 0.5f};
// Drops end at 0.7 opacity instead of fading to nothing as the other effects do.
const Settings kBlood{.material = ParticleMaterial::Blood, .capacity = 160, .lifetime = 0.6f, .speedMin = 1.0f,
                      .speedMax = 3.2f, .spread = 45.0f, .sizeStart = 0.09f, .sizeEnd = 0.05f,
                      .colorStart = {0.62f, 0.03f, 0.02f, 1.0f}, .colorEnd = {0.4f, 0.02f, 0.01f, 0.7f},
                      .gravity = 9.8f, .drag = 0.8f};
const Settings kFall{.material = ParticleMaterial::Dust, .capacity = 96, .lifetime = 1.6f, .speedMin = 0.8f,
                     .speedMax = 2.6f, .spread = 80.0f, .sizeStart = 0.4f, .sizeEnd = 1.8f,
                     .colorStart = {0.6f, 0.54f, 0.44f, 0.6f}, .colorEnd = {0.6f, 0.55f, 0.46f, 0.0f},
                     .gravity = 0.3f, .drag = 2.0f, .radius = 0.6f};

ParticleEmitter& AddEmitter(engine::SceneObject& parent, const char* name, const Settings& settings) {
    engine::SceneObject& object = parent.CreateChild(name);
    return object.AddComponent<ParticleEmitter>([&settings](ParticleEmitter& e) { e.settings = settings; });
}

// Wraps a look's factory so that each object it makes also carries the hit kind. Both are held by
// value in the returned function, because the pool calls it after this function has returned.
shooter::ImpactPool::Factory WithParticles(shooter::ImpactPool::Factory look, LevelEffects::Hit hit) {
    return [look = std::move(look), hit](engine::Engine& engine) -> engine::SceneObject& {
        engine::SceneObject& object = look(engine);
        object.AddComponent<ImpactParticles>([hit](ImpactParticles& p) { p.hit = hit; });
        return object;
    };
}

}  // namespace

// The emitters are made first, so that the component's references can be filled while it is being
// added.
void LevelEffects::Build(engine::Scene& scene) {
    engine::SceneObject& root = scene.CreateObject("Effects");
    ParticleEmitter& smokeEmitter = AddEmitter(root, "Muzzle Smoke", kSmoke);
    ParticleEmitter& flashEmitter = AddEmitter(root, "Muzzle Flash", kFlash);
    ParticleEmitter& dustEmitter = AddEmitter(root, "Dust", kDust);
    ParticleEmitter& sparksEmitter = AddEmitter(root, "Sparks", kSparks);
    ParticleEmitter& bloodEmitter = AddEmitter(root, "Blood", kBlood);
    ParticleEmitter& fallEmitter = AddEmitter(root, "Fall Dust", kFall);
    root.AddComponent<LevelEffects>([&](LevelEffects& effects) {
        effects.smoke = smokeEmitter;
        effects.flash = flashEmitter;
        effects.dust = dustEmitter;
        effects.sparks = sparksEmitter;
        effects.blood = bloodEmitter;
        effects.fall = fallEmitter;
    });
    shooter::ImpactPool& pool = scene.GetEngine().Service<shooter::ImpactPool>();
    // A plain impact starts as Surface and is refined by a ray when enabled; blood is fixed as
    // Body and needs none.
    pool.Register("impact", WithParticles(ArenaArt::ImpactLook(false), Hit::Surface));
    pool.Register("blood", WithParticles(ArenaArt::ImpactLook(true), Hit::Body));
}

LevelEffects* LevelEffects::Of(engine::Engine& engine) {
    return engine.FindObjectOfType<LevelEffects>();
}

// A missing emitter only drops its own share of the burst. The normal serves both as the spray
// direction and, for an unidentified surface, as the clue to what was hit.
void LevelEffects::Impact(engine::Vector3 point, engine::Vector3 normal, Hit hit) {
    auto burst = [&](const engine::Ref<ParticleEmitter>& emitter, int count) {
        if (auto* e = emitter.Get()) {
            e->Burst(point, normal, count);
        }
    };
    if (hit == Hit::Surface) {
        // A slope of up to about 45 degrees counts as ground: a normal with y = 0.8 gives nine
        // dust particles, one with y = 0.5 gives five dust and three sparks.
        hit = normal.y > 0.7f ? Hit::Ground : Hit::Stone;
    }
    switch (hit) {
        case Hit::Body:
            burst(blood, 10);
            break;
        case Hit::Ground:
            burst(dust, 9);
            break;
        case Hit::Stone:
            burst(dust, 5);
            burst(sparks, 3);
            break;
        case Hit::Metal:
            burst(sparks, 10);
            burst(dust, 1);
            break;
        case Hit::Wood:
        case Hit::Surface:
            burst(dust, 6);
            break;
    }
}

void LevelEffects::Muzzle(engine::Vector3 point, engine::Vector3 forward) {
    if (auto* e = flash.Get()) {
        e->Burst(point, forward, 2);
    }
    if (auto* e = smoke.Get()) {
        e->Burst(point, forward, 3);
    }
}

// Four of these bursts, 96 particles, fill the emitter's capacity.
void LevelEffects::CreatureFell(engine::Vector3 at) {
    if (auto* e = fall.Get()) {
        e->Burst(at, engine::Vector3::Up(), 24);
    }
}

void LevelEffects::OnUpdate() {
    // The gun in view flashes on every shot: the muzzle's particles go with it, where the gun
    // sits in front of the eye, low and to the right.
    const engine::SceneObject* eye = camera_.Get(GetEngine());
    // Without a camera or a gun view the flash counts as not showing, which also readies the next
    // burst.
    const auto* view = eye != nullptr ? eye->GetComponent<shooter::GunView>() : nullptr;
    const bool showing = view != nullptr && view->FlashShowing();
    // Only the change from hidden to showing fires a burst; otherwise a flash that stays visible
    // for several frames would add particles on each of them.
    if (showing && !flashWasShowing_) {
        const engine::Transform& t = eye->GetTransform();
        const engine::Vector3 forward = t.Forward();
        // For an eye at (0, 1.6, 0) looking along +Z with +X to its right, the burst starts at
        // (0.2, 1.44, 0.75).
        Muzzle(t.Position() + forward * 0.75f + t.Right() * 0.2f - t.Up() * 0.16f, forward);
    }
    flashWasShowing_ = showing;

    toFootsteps_ -= GetTime().DeltaTime();
    if (toFootsteps_ > 0.0f) {
        return;
    }
    // Set back to the full interval instead of added to, so one long frame gives one round of
    // puffs and not several to catch up. The search for creatures below also runs only on these
    // ticks.
    toFootsteps_ = kFootstepSeconds;
    auto* e = dust.Get();
    if (e == nullptr) {
        return;
    }
    for (const EnemyResponse* creature : GetEngine().FindObjectsOfType<EnemyResponse>()) {
        // The health test comes first because a provoked creature may still have IsProvoked set
        // once dead. The puff starts 0.05 above the object's position.
        if (!creature->IsDead() && (creature->Walking || creature->IsProvoked)) {
            e->Burst(creature->GetTransform().Position() + engine::Vector3{0.0f, 0.05f, 0.0f}, engine::Vector3::Up(), 1);
        }
    }
}

// Keeps the found LevelEffects and searches the scene again only when it is gone, no longer takes
// part or is inactive. The result can still be null.
LevelEffects* ImpactParticles::Effects() {
    LevelEffects* effects = effects_.Get();
    if (effects == nullptr || !effects->TakesPart() || !effects->GetSceneObject().ActiveInHierarchy()) {
        effects = LevelEffects::Of(GetEngine());
        effects_ = effects;
    }
    return effects;
}

// Runs on each enabling, so an object that is switched on again bursts again. It must already
// stand at the hit point with its up axis along the surface normal, since both are read here.
void ImpactParticles::OnEnable() {
    LevelEffects* effects = Effects();
    if (effects == nullptr) {
        return;
    }
    const engine::Vector3 point = GetTransform().Position();
    const engine::Vector3 normal = GetTransform().Up();
    effects->Impact(point, normal, hit == LevelEffects::Hit::Body ? hit : SurfaceAt(GetEngine(), point, normal));
}

// The ray starts 0.2 in front of the point and is 0.4 long, so it ends 0.2 behind it: for a hit on
// flat ground at height 1.0 it looks from 1.2 down to 0.8. The normal is expected to have unit
// length.
LevelEffects::Hit ImpactParticles::SurfaceAt(engine::Engine& engine, engine::Vector3 point, engine::Vector3 normal) {
    // A short ray back into the surface from just in front of it.
    const auto struck = engine.Service<engine::PhysicsWorld>().Raycast(point + normal * 0.2f, normal * -1.0f, 0.4f);
    const engine::SceneObject* object = struck ? struck->object.Get() : nullptr;
    const auto* look = object != nullptr ? object->GetComponent<engine::render::MeshRenderer>() : nullptr;
    // With nothing struck, or no renderer or material on it, Impact decides by the slope.
    if (look == nullptr || !look->material) {
        return LevelEffects::Hit::Surface;
    }
    // The kind hangs on the material's exact name, so renaming a material changes its particles.
    const std::string& name = look->material->Name();
    if (name == "Ground") {
        return LevelEffects::Hit::Ground;
    }
    if (name == "Barrel" || name == "Prop") {
        return LevelEffects::Hit::Metal;
    }
    if (name == "Crate" || name == "Fence" || name == "Tree" || name == "Cover") {
        return LevelEffects::Hit::Wood;
    }
    // Any other name is stone even on a flat top, because Impact consults the normal only for
    // Surface.
    return LevelEffects::Hit::Stone;
}

}  // namespace game
