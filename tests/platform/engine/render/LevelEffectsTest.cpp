// The level's particles on a shipped level: a shot into the ground throws dust, into a barrel
// sparks, into a crate splinters, into a body blood, and a creature's fall a cloud; the pools
// never grow.

#include <gtest/gtest.h>

#include "game/gameplay/EnemyResponse.h"
#include "game/gameplay/LevelEffects.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/ImpactPool.h"
#include "tests/support/LevelSession.h"

namespace {

using engine::render::ParticleEmitter;

// Plays level 7 for two frames, then drives its effects by hand and reads the emitters' live
// counts. The first test sends impacts through the shooter's ImpactPool and compares one emitter
// that must fill with one that must stay empty. The second kills a creature, then calls the
// effects directly until the fall emitter is full. Counts are read with no frame stepped in
// between, so a burst has to happen inside the call that causes it.
TEST(LevelEffects, ImpactsBurstTheParticlesOfWhatTheyStrike) {
    testsupport::LevelSession session(7);
    ASSERT_TRUE(session.Started());
    session.Frames(2);
    game::LevelEffects* effects = game::LevelEffects::Of(session.engine);
    ASSERT_NE(effects, nullptr);
    const engine::SceneObject* barrel = session.engine.Find("Props/Barrel 1");
    const engine::SceneObject* crate = session.engine.Find("Props/Crate 1");
    ASSERT_NE(barrel, nullptr);
    ASSERT_NE(crate, nullptr);
    // Adds only the mesh's upper y bound to the position, so the point lies on the top face only
    // for an upright, unscaled prop.
    auto topOf = [](const engine::SceneObject& prop) {
        const auto* look = prop.GetComponent<engine::render::MeshRenderer>();
        return prop.GetTransform().Position() + engine::Vector3{0.0f, look->mesh->BoundsMax().y, 0.0f};
    };
    struct Case {
        const char* what;
        const char* impact;
        engine::Vector3 at;
        engine::Quaternion facing;  // the pool turns an impact's up to the surface's normal
        ParticleEmitter* grows;
        ParticleEmitter* stays;
    };
    auto& pool = session.engine.Service<shooter::ImpactPool>();
    const auto up = engine::Quaternion::Identity();
    // The steep row stands 40 up, away from the props, and its quarter turn about x lays the up
    // axis level, so only the facing can pick sparks.
    for (const Case& c :
         {Case{"a shot into the ground", "impact", {1.0f, 0.0f, 5.0f}, up, effects->dust.Get(), effects->sparks.Get()},
          Case{"a shot into a barrel", "impact", topOf(*barrel), up, effects->sparks.Get(), effects->blood.Get()},
          Case{"a shot into a crate", "impact", topOf(*crate), up, effects->dust.Get(), effects->sparks.Get()},
          Case{"a shot into a steep surface out of the world", "impact", {0.0f, 40.0f, 0.0f},
               engine::Quaternion::Euler(90.0f, 0.0f, 0.0f), effects->sparks.Get(), effects->blood.Get()},
          Case{"a shot into a body", "blood", {1.0f, 1.0f, 5.0f}, up, effects->blood.Get(), effects->sparks.Get()}}) {
        ASSERT_NE(c.grows, nullptr);
        // The rows share these emitters: sparks left from the barrel row would break the crate
        // row, which expects none.
        for (ParticleEmitter* e : {effects->dust.Get(), effects->sparks.Get(), effects->blood.Get()}) {
            e->Clear();
        }
        pool.Spawn(c.impact, c.at, c.facing, nullptr);
        EXPECT_GT(c.grows->LiveCount(), 0u) << c.what;
        EXPECT_EQ(c.stays->LiveCount(), 0u) << c.what;
    }
}

TEST(LevelEffects, ACreaturesFallRaisesACloudAndThePoolsKeepTheirSize) {
    testsupport::LevelSession session(7);
    ASSERT_TRUE(session.Started());
    session.Frames(2);
    game::LevelEffects* effects = game::LevelEffects::Of(session.engine);
    ASSERT_NE(effects, nullptr);
    ParticleEmitter& fall = *effects->fall.Get();
    const std::size_t capacity = fall.Capacity();
    auto creatures = session.engine.FindObjectsOfType<game::EnemyResponse>();
    ASSERT_FALSE(creatures.empty());
    creatures.front()->Die();
    EXPECT_GT(fall.LiveCount(), 0u);
    // No frame runs in this loop, so nothing ages and the bursts pile up until the pool is full.
    for (int i = 0; i < 40; ++i) {
        effects->CreatureFell({0.0f, 0.0f, 0.0f});
    }
    EXPECT_EQ(fall.Capacity(), capacity);
    EXPECT_EQ(fall.LiveCount(), capacity) << "a full pool reuses its oldest particles";
    // No burst follows, so these frames must outlast the longest-lived particle.
    session.Frames(200);
    EXPECT_EQ(fall.LiveCount(), 0u) << "the cloud settles";
}

}  // namespace
