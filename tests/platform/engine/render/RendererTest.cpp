// The renderer on the null device: what a frame of components turns into, and what it counts.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/app/GraphicsQuality.h"
#include "platform/engine/app/RenderSettings.h"
#include "platform/engine/app/RenderStatistics.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Frustum.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/NullDevice.h"
#include "platform/engine/render/ParticleEmitter.h"
#include "platform/engine/render/Renderer.h"

namespace {

using engine::render::FrameStats;
using engine::render::Material;
using engine::render::MaterialPtr;
using engine::render::MeshBuilder;
using engine::render::MeshPtr;
using engine::render::MeshRenderer;
using engine::RenderStatistics;

// Steps an engine that holds one camera and a null device, and checks the draw calls, batches,
// material changes, triangles and vertices that a frame of mesh components comes to. Tests add
// objects through the fixture, step the engine, then read either the renderer's own stats, which
// describe the frame just drawn, or the statistics service, which shows them a frame later. The
// last test takes the device away again to see when frames are built at all.
constexpr float kFrame = 1.0f / 60.0f;

class RendererTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so the engine, its objects and its settings
    // start afresh here and nothing carries over.
    void SetUp() override {
        engine.Service<engine::Screen>().SetSize(640, 360);
        engine.CreateObject("Camera").AddComponent<engine::render::Camera>();
        renderer().SetDevice(std::make_unique<engine::render::NullDevice>());
    }

    engine::render::Renderer& renderer() { return engine.Service<engine::render::Renderer>(); }
    const engine::render::RenderFrame& Submitted() {
        return dynamic_cast<engine::render::NullDevice&>(renderer().Device()).LastFrame();
    }
    const FrameStats& Drawn() {
        engine.Step(kFrame);
        return renderer().LastFrameStats();
    }

    // A null mesh or material goes to the component as it is, which the test for hidden things
    // relies on.
    engine::SceneObject& AddRenderer(const MeshPtr& mesh, const MaterialPtr& material,
                                     engine::Vector3 at = {0.0f, 0.0f, 5.0f}) {
        engine::SceneObject& object = engine.CreateObject("Thing");
        object.GetTransform().SetPosition(at);
        object.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
            r.mesh = mesh;
            r.material = material;
        });
        return object;
    }

    engine::Engine engine;
    // Things made with the same two pointers form one batch, so tests pass these shared meshes and
    // materials around instead of building equal ones for each object.
    MeshPtr cube = MeshBuilder().Box({1.0f, 1.0f, 1.0f}).Build("Cube");
    MeshPtr ball = MeshBuilder().Sphere(0.5f).Build("Ball");
    MaterialPtr red = Material::Make({.name = "Red", .color = {1, 0, 0, 1}});
    MaterialPtr blue = Material::Make({.name = "Blue", .color = {0, 0, 1, 1}});
};

TEST_F(RendererTest, IdenticalMeshesDrawInstancedInOneCallPerInstanceBuffer) {
    struct Case {
        int objects;
        std::int64_t drawCalls;
    };
    const std::int64_t perBuffer = static_cast<std::int64_t>(engine::render::kMaxInstancesPerDraw);
    int made = 0;
    for (const Case c : {Case{1, 1}, Case{40, 1}, Case{static_cast<int>(perBuffer), 1},
                         Case{static_cast<int>(perBuffer) + 1, 2}}) {
        for (; made < c.objects; ++made) {
            // A block of cubes well inside the view.
            AddRenderer(cube, red, {static_cast<float>(made % 20) - 10.0f, 0.0f, 40.0f + static_cast<float>(made / 20)});
        }
        const FrameStats stats = Drawn();
        EXPECT_EQ(stats.drawCalls, c.drawCalls) << c.objects << " cubes";
        EXPECT_EQ(stats.batches, 1) << c.objects << " cubes";
        EXPECT_EQ(stats.setPassCalls, 1) << c.objects << " cubes";
        EXPECT_EQ(stats.triangles, 12 * c.objects);
        EXPECT_EQ(stats.vertices, 24 * c.objects);
    }
}

TEST_F(RendererTest, OpaqueMeshesAreDrawnSortedByMaterialThenMesh) {
    // Interleaved in the scene: red cube, blue ball, red ball, blue cube, red cube.
    AddRenderer(cube, red);
    AddRenderer(ball, blue);
    AddRenderer(ball, red);
    AddRenderer(cube, blue);
    AddRenderer(cube, red);
    const FrameStats stats = Drawn();
    // Five objects make four batches because the two red cubes share one.
    EXPECT_EQ(stats.batches, 4);
    EXPECT_EQ(stats.drawCalls, 4);
    // One material change from red to blue, whatever the order in the scene.
    EXPECT_EQ(stats.setPassCalls, 2);
    const auto& drawn = dynamic_cast<engine::render::NullDevice&>(renderer().Device()).LastFrame();
    ASSERT_EQ(drawn.cameras.size(), 1u);
    const auto& opaque = drawn.cameras[0].opaque;
    ASSERT_EQ(opaque.size(), 4u);
    EXPECT_EQ(opaque[0].material, opaque[1].material);
    EXPECT_EQ(opaque[2].material, opaque[3].material);
    EXPECT_NE(opaque[1].material, opaque[2].material);
    // Three instances in the first two batches can only be the red ones, as blue has two, so this
    // also fixes which material comes first.
    EXPECT_EQ(opaque[0].instances.size() + opaque[1].instances.size(), 3u);
}

TEST_F(RendererTest, HiddenThingsAreNotDrawn) {
    AddRenderer(cube, red);
    AddRenderer(cube, red).SetActive(false);
    AddRenderer(cube, red).GetComponent<MeshRenderer>()->SetEnabled(false);
    AddRenderer(nullptr, red);
    AddRenderer(cube, nullptr);
    // Only the first cube counts. The others each lack one condition: an active object, an enabled
    // component, a mesh, a material.
    EXPECT_EQ(Drawn().triangles, 12);
}

TEST_F(RendererTest, TheSceneSkyIsOneMoreDrawCallAfterTheOpaqueMeshes) {
    AddRenderer(cube, red);
    engine.Service<engine::RenderSettings>().SetSkybox({"Sky_Dusk_01"});
    const FrameStats withSky = Drawn();
    EXPECT_EQ(withSky.drawCalls, 2);
    EXPECT_EQ(withSky.setPassCalls, 2);
    // The sky adds a single triangle to the cube's 12, with a draw call and a material change of
    // its own.
    EXPECT_EQ(withSky.triangles, 12 + 1);
    // A sky nobody made: the camera's colour shows, and nothing more is drawn.
    engine.Service<engine::RenderSettings>().SetSkybox({"Sky_Nowhere"});
    EXPECT_EQ(Drawn().drawCalls, 1);
}

TEST_F(RendererTest, StatisticsCountersCarryAFramesCountsOneFrameLater) {
    RenderStatistics& statistics = engine.Service<RenderStatistics>();
    engine::StatsRecorder triangles = statistics.StartRecorder(RenderStatistics::kTriangles, 10);
    AddRenderer(cube, red);
    engine.Step(kFrame);  // draws 12 triangles
    // The step above has drawn the cube, but the service still shows the value from before that
    // frame.
    EXPECT_EQ(statistics.LastValue(RenderStatistics::kTriangles), 0);
    AddRenderer(ball, blue);
    engine.Step(kFrame);  // the first frame's count is now the last value
    const std::int64_t ballTriangles = static_cast<std::int64_t>(ball->TriangleCount());
    EXPECT_EQ(statistics.LastValue(RenderStatistics::kTriangles), 12);
    engine.Step(kFrame);
    EXPECT_EQ(statistics.LastValue(RenderStatistics::kTriangles), 12 + ballTriangles);
    EXPECT_EQ(statistics.LastValue(RenderStatistics::kBatches), 2);
    EXPECT_EQ(statistics.LastValue(RenderStatistics::kSetPassCalls), 2);
    EXPECT_EQ(statistics.LastValue(RenderStatistics::kVertices),
              24 + static_cast<std::int64_t>(ball->VertexCount()));
    // The recorder takes one sample per step, the initial zero included, so three steps fill three
    // of its ten places.
    ASSERT_EQ(triangles.Count(), 3u);
    EXPECT_EQ(triangles.GetSample(0), 0);
    EXPECT_EQ(triangles.GetSample(1), 12);
    EXPECT_EQ(triangles.GetSample(2), 12 + ballTriangles);
}

// Headless with no device installed, nothing draws the frames: they are built only while
// someone records the counts (the performance overlay), and then counted as drawn.
TEST_F(RendererTest, WithoutADeviceFramesAreBuiltOnlyWhileTheCountsAreRecorded) {
    // Undoes the device that SetUp installed, before any step has been made.
    renderer().SetDevice(nullptr);
    AddRenderer(cube, red);
    RenderStatistics& statistics = engine.Service<RenderStatistics>();
    const int before = renderer().FramesRendered();
    engine.StepFrames(3);
    EXPECT_EQ(renderer().FramesRendered(), before) << "nobody looks: no frame is built";
    EXPECT_EQ(statistics.LastValue(RenderStatistics::kTriangles), 0);

    engine::StatsRecorder triangles = statistics.StartRecorder(RenderStatistics::kTriangles);
    // Two steps are needed: the first builds a frame, and the second brings its counts to the
    // service and the recorder.
    engine.StepFrames(2);
    EXPECT_EQ(renderer().FramesRendered(), before + 2);
    EXPECT_EQ(triangles.LastValue(), 12) << "counted as a drawing device counts";
    EXPECT_EQ(statistics.LastValue(RenderStatistics::kBatches), 1);

    // Releasing the only recorder stops the building again: the frame count stands still, and
    // after two steps, enough for the one-frame delay, the counter is back at zero.
    triangles.Release();
    engine.StepFrames(2);
    EXPECT_EQ(renderer().FramesRendered(), before + 2);
    EXPECT_EQ(statistics.LastValue(RenderStatistics::kTriangles), 0);
}

// The camera stands at the origin looking along +Z with a 60 degree lens, 0.1 to 400 m.
TEST_F(RendererTest, OnlyWhatTheCameraCanSeeIsDrawn) {
    struct Case {
        const char* where;
        engine::Vector3 at;
        engine::Vector3 scale;
        bool drawn;
    };
    for (const Case& c : {Case{"straight ahead", {0, 0, 10}, {1, 1, 1}, true},
                          Case{"behind the camera", {0, 0, -10}, {1, 1, 1}, false},
                          Case{"beside the camera, out of the lens", {30, 0, 1}, {1, 1, 1}, false},
                          Case{"high above", {0, 60, 10}, {1, 1, 1}, false},
                          Case{"past the far plane", {0, 0, 450}, {1, 1, 1}, false},
                          Case{"behind, but long enough to reach into view", {0, 0, -10}, {1, 1, 30}, true},
                          Case{"at the edge of the lens, half in", {10.5f, 0, 10}, {1, 1, 1}, true}}) {
        engine::SceneObject& thing = AddRenderer(cube, red, c.at);
        thing.GetTransform().SetLocalScale(c.scale);
        const FrameStats stats = Drawn();
        EXPECT_EQ(stats.drawCalls, c.drawn ? 1 : 0) << c.where;
        EXPECT_EQ(stats.triangles, c.drawn ? 12 : 0) << c.where;
        thing.SetActive(false);
    }
}

TEST(FrustumTest, BoundsOfAPlacedBoxFollowItsTurnAndScale) {
    using engine::render::Bounds;
    using engine::render::Matrix4;
    const Bounds turned = Bounds::Placed({-1, -1, -1}, {1, 1, 1},
                                         Matrix4::TRS({10, 0, 0}, engine::Quaternion::Euler(0, 45, 0), {2, 1, 1}));
    // A box two wide turned half way round its corner reaches 1.5 * sqrt(2) each way in x and z.
    EXPECT_NEAR(turned.min.x, 10.0f - 1.5f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(turned.max.z, 1.5f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(turned.max.y, 1.0f, 1e-4f);
}

// Nearest first within a material: a near surface hides what is behind it before the far one
// is shaded; the material's run stays whole.
TEST_F(RendererTest, OpaqueMeshesOfAMaterialAreDrawnNearestFirst) {
    AddRenderer(cube, red, {0, 0, 30});
    AddRenderer(ball, red, {0, 0, 5});
    AddRenderer(cube, blue, {0, 0, 20});
    AddRenderer(cube, red, {0, 0, 8});
    AddRenderer(ball, red, {0, 0, 40});
    Drawn();
    const auto& opaque = Submitted().cameras.at(0).opaque;
    ASSERT_EQ(opaque.size(), 3u);
    // Red: the balls (the nearest at 5 m) before the cubes (the nearest at 8 m); blue apart.
    std::vector<std::pair<MeshPtr, std::vector<float>>> reds;
    for (const auto& batch : opaque) {
        if (batch.material == this->red) {
            std::vector<float> depths;
            for (const auto& m : batch.instances) {
                depths.push_back(m.m[14]);
            }
            reds.emplace_back(batch.mesh, depths);
        }
    }
    ASSERT_EQ(reds.size(), 2u);
    EXPECT_EQ(reds[0].first, ball);
    EXPECT_EQ(reds[0].second, (std::vector<float>{5.0f, 40.0f}));
    EXPECT_EQ(reds[1].first, cube);
    EXPECT_EQ(reds[1].second, (std::vector<float>{8.0f, 30.0f}));
}

// The sun's shadow map: drawn first, one draw per caster mesh whatever the materials, only
// under a light that casts it and with the quality's shadows on; unlit and transparent things
// cast none. The null device counts it as the GL device draws it.
TEST_F(RendererTest, TheSunsShadowPassIsCountedBeforeTheView) {
    engine::SceneObject& sun = engine.CreateObject("Sun");
    sun.GetTransform().SetRotation(engine::Quaternion::Euler(50.0f, -35.0f, 0.0f));
    engine::render::Light& light = sun.AddComponent<engine::render::Light>();
    AddRenderer(cube, red, {0, 0, 10});
    AddRenderer(cube, blue, {2, 0, 12});
    AddRenderer(ball, Material::Make({.name = "Glow", .lit = false}), {-2, 0, 12});
    AddRenderer(ball, Material::Make({.name = "Glass", .transparent = true}), {-3, 0, 14});
    auto& quality = engine.Service<engine::GraphicsQuality>();
    struct Case {
        engine::GraphicsQuality::Level level;
        bool castsShadows;
        // The wide map's draw, and the near cascade's on HIGH.
        std::int64_t shadowCalls;
    };
    for (const Case& c : {Case{engine::GraphicsQuality::Level::High, true, 2},
                          Case{engine::GraphicsQuality::Level::Medium, true, 1},
                          Case{engine::GraphicsQuality::Level::Low, true, 0},
                          Case{engine::GraphicsQuality::Level::High, false, 0}}) {
        quality.Set(c.level);
        light.castsShadows = c.castsShadows;
        const FrameStats stats = Drawn();
        const auto& pass = Submitted().cameras.at(0);
        const auto scaled = Submitted().renderScale < 1.0f ? 1 : 0;
        EXPECT_EQ(pass.shadow.enabled, c.shadowCalls > 0) << engine::GraphicsQuality::Name(c.level);
        // Two cube materials, the unlit ball, the transparent ball, the shadow, the scaling up.
        EXPECT_EQ(stats.drawCalls, 4 + c.shadowCalls + scaled) << engine::GraphicsQuality::Name(c.level);
        EXPECT_EQ(stats, engine::render::CountFrame(Submitted()));
        if (pass.shadow.enabled) {
            ASSERT_EQ(pass.shadow.casters.size(), 1u);
            // The cubes cast with the cube's shadow shape: a box keeps its triangles.
            EXPECT_EQ(pass.shadow.casters[0].mesh->Name(), cube->Name());
            EXPECT_EQ(pass.shadow.casters[0].mesh->TriangleCount(), cube->TriangleCount());
            EXPECT_EQ(pass.shadow.casters[0].instances.size(), 2u);
            EXPECT_EQ(pass.shadow.size, engine::GraphicsQuality::FiguresOf(c.level).shadowMapSize);
            // Both cubes land inside the map, and inside the near cascade where there is one.
            auto inside = [](const engine::render::Matrix4& map, const engine::render::Matrix4& world) {
                const auto p = map.TransformPoint4({world.m[12], world.m[13], world.m[14]});
                return std::fabs(p[0] / p[3]) < 1.0f && std::fabs(p[1] / p[3]) < 1.0f && std::fabs(p[2] / p[3]) < 1.0f;
            };
            for (const auto& world : pass.shadow.casters[0].instances) {
                EXPECT_TRUE(inside(pass.shadow.viewProjection, world));
            }
            const auto& near = pass.shadow.near;
            EXPECT_EQ(near.enabled, engine::GraphicsQuality::FiguresOf(c.level).nearShadowDistance > 0.0f);
            if (near.enabled) {
                EXPECT_EQ(near.size, pass.shadow.size / 2);
                ASSERT_EQ(near.casters.size(), 1u);
                EXPECT_EQ(near.casters[0].instances.size(), 2u);
                for (const auto& world : near.casters[0].instances) {
                    EXPECT_TRUE(inside(near.viewProjection, world));
                }
                // The same texels over a smaller part of the arena: finer. A map's clip x per
                // metre is its first row's length.
                auto perMetre = [](const engine::render::Matrix4& m) {
                    return std::sqrt(m.m[0] * m.m[0] + m.m[4] * m.m[4] + m.m[8] * m.m[8]);
                };
                EXPECT_GT(perMetre(near.viewProjection), 2.0f * perMetre(pass.shadow.viewProjection));
            }
        }
    }
}

// Cameras and the sun are the ones live now: a second camera switched on draws a second pass,
// switched off or destroyed draws none; the sun is the first live light, and the next one takes
// over when it goes off.
TEST_F(RendererTest, CamerasAndTheSunAreTheLiveOnes) {
    AddRenderer(cube, red);
    engine::SceneObject& overhead = engine.CreateObject("Overhead");
    auto& second = overhead.AddComponent<engine::render::Camera>([](engine::render::Camera& c) { c.depth = 1.0f; });
    engine::SceneObject& suns = engine.CreateObject("Suns");
    auto& warm = suns.AddComponent<engine::render::Light>([](engine::render::Light& l) {
        l.followsSky = false;
        l.color = {1.0f, 0.5f, 0.2f, 1.0f};
    });
    auto& cold = engine.CreateObject("Cold").AddComponent<engine::render::Light>([](engine::render::Light& l) {
        l.followsSky = false;
        l.color = {0.2f, 0.5f, 1.0f, 1.0f};
    });
    struct Step {
        const char* what;
        std::function<void()> change;
        std::size_t passes;
        float sunRed;
    };
    const std::vector<Step> steps{
        {"both cameras, the first light", [] {}, 2, 1.0f},
        {"the second camera off", [&] { second.SetEnabled(false); }, 1, 1.0f},
        {"on again", [&] { second.SetEnabled(true); }, 2, 1.0f},
        {"the first light off", [&] { warm.SetEnabled(false); }, 2, 0.2f},
        {"the first light on again, after the other", [&] { warm.SetEnabled(true); }, 2, 0.2f},
        {"the second light hidden", [&] { cold.GetSceneObject().SetActive(false); }, 2, 1.0f},
        {"the second camera destroyed", [&] { engine::Component::Destroy(overhead); }, 1, 1.0f},
    };
    for (const Step& step : steps) {
        step.change();
        Drawn();
        ASSERT_EQ(Submitted().cameras.size(), step.passes) << step.what;
        EXPECT_FLOAT_EQ(Submitted().cameras[0].light.color.r, step.sunRed) << step.what;
    }
}

// Under a sky that gives light the sun follows it: a day sky and a dusk sky light a scene two
// ways; a light told not to follow keeps its own.
TEST_F(RendererTest, TheSunTakesItsLightFromTheScenesSky) {
    engine::SceneObject& sun = engine.CreateObject("Sun");
    sun.GetTransform().SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    engine::render::Light& light = sun.AddComponent<engine::render::Light>();
    AddRenderer(cube, red);
    auto& settings = engine.Service<engine::RenderSettings>();
    settings.SetSkybox({"Sky_Day_01"});
    Drawn();
    const auto day = Submitted().cameras.at(0).light;
    settings.SetSkybox({"Sky_Dusk_01"});
    Drawn();
    const auto dusk = Submitted().cameras.at(0).light;
    EXPECT_LT(day.direction.y, dusk.direction.y) << "the day's sun stands higher";
    EXPECT_LT(day.direction.y, 0.0f);
    EXPECT_LT(dusk.direction.y, 0.0f) << "even at dusk the sun shines down";
    EXPECT_GT(dusk.color.r - dusk.color.b, day.color.r - day.color.b) << "a warmer dusk";
    light.followsSky = false;
    Drawn();
    EXPECT_NEAR(Submitted().cameras.at(0).light.direction.y, -1.0f, 1e-4f) << "straight down, its own";
}

// Particles of every emitter are drawn by material, one call per material, two triangles each,
// the farthest first for those that cover what is behind them; those out of view are left out.
TEST_F(RendererTest, ParticlesAreDrawnOneCallPerMaterial) {
    using engine::render::ParticleEmitter;
    using engine::render::ParticleMaterial;
    auto emitter = [&](const char* name, ParticleMaterial material) -> ParticleEmitter& {
        return engine.CreateObject(name).AddComponent<ParticleEmitter>([material](ParticleEmitter& e) {
            e.settings.material = material;
            e.settings.lifetime = 5.0f;
            e.settings.speedMin = e.settings.speedMax = 0.0f;
        });
    };
    ParticleEmitter& smoke = emitter("Smoke A", ParticleMaterial::Smoke);
    ParticleEmitter& more = emitter("Smoke B", ParticleMaterial::Smoke);
    ParticleEmitter& sparks = emitter("Sparks", ParticleMaterial::Sparks);
    smoke.Burst({0, 0, 10}, {0, 1, 0}, 3);
    more.Burst({0, 0, 30}, {0, 1, 0}, 2);
    more.Burst({0, 0, -10}, {0, 1, 0}, 4);  // behind the camera
    sparks.Burst({1, 0, 10}, {0, 1, 0}, 5);
    const FrameStats stats = Drawn();
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.triangles, 2 * (3 + 2 + 5));
    const auto& batches = Submitted().cameras.at(0).particles;
    const auto& smokes = batches.at(static_cast<std::size_t>(ParticleMaterial::Smoke)).particles;
    ASSERT_EQ(smokes.size(), 5u);
    EXPECT_FLOAT_EQ(smokes.front().position.z, 30.0f);
    EXPECT_FLOAT_EQ(smokes.back().position.z, 10.0f);
}

// Below full scale the 3-D view is drawn smaller and scaled up in one more draw call before its
// canvases; the interface's own counts do not change.
TEST_F(RendererTest, ARenderScaleBelowOneAddsTheScalingUp) {
    AddRenderer(cube, red);
    auto& quality = engine.Service<engine::GraphicsQuality>();
    quality.Set(engine::GraphicsQuality::Level::High);
    const FrameStats full = Drawn();
    EXPECT_FLOAT_EQ(Submitted().renderScale, 1.0f);
    quality.Set(engine::GraphicsQuality::Level::Low);
    const FrameStats low = Drawn();
    EXPECT_LT(Submitted().renderScale, 1.0f);
    EXPECT_EQ(low.drawCalls, full.drawCalls + 1);
    EXPECT_EQ(low.setPassCalls, full.setPassCalls + 1);
}

}  // namespace

namespace {

// A pool of particles: made once, reused, never grown; particles age, fall and die.
TEST(ParticleEmitterTest, SpawnsAgesAndReusesWithoutGrowing) {
    engine::Engine engine;
    auto& emitter = engine.CreateObject("Puffs").AddComponent<engine::render::ParticleEmitter>(
        [](engine::render::ParticleEmitter& e) {
            e.settings.capacity = 8;
            e.settings.lifetime = 1.0f;
            e.settings.lifetimeSpread = 0.0f;
            e.settings.speedMin = e.settings.speedMax = 0.0f;
            e.settings.gravity = 10.0f;
            e.settings.sizeStart = 0.2f;
            e.settings.sizeEnd = 1.0f;
            e.settings.colorEnd = {1.0f, 1.0f, 1.0f, 0.0f};
        });
    ASSERT_EQ(emitter.Capacity(), 8u);
    emitter.Burst({0, 5, 0}, {0, 1, 0}, 3);
    EXPECT_EQ(emitter.LiveCount(), 3u);
    emitter.Advance(0.5f);
    const auto* alive = &emitter.Particles()[0];
    EXPECT_LT(alive->position.y, 5.0f) << "gravity pulls it down";
    EXPECT_NEAR(emitter.SizeOf(*alive), 0.6f, 1e-4f);
    EXPECT_NEAR(emitter.ColorOf(*alive).a, 0.5f, 1e-4f);
    emitter.Burst({0, 0, 0}, {0, 1, 0}, 20);
    EXPECT_EQ(emitter.LiveCount(), 8u) << "a full pool reuses its oldest";
    EXPECT_EQ(emitter.Capacity(), 8u);
    emitter.Advance(1.01f);
    EXPECT_EQ(emitter.LiveCount(), 0u) << "every particle lives its lifetime and no longer";
    // A playing emitter emits its rate from its object, scaled by the quality's share.
    emitter.settings.rate = 4.0f;
    emitter.playing = true;
    emitter.Advance(1.0f);
    EXPECT_EQ(emitter.LiveCount(), 4u);
    emitter.Clear();
    engine.Service<engine::GraphicsQuality>().Set(engine::GraphicsQuality::Level::Low);
    emitter.playing = false;
    emitter.Burst({0, 0, 0}, {0, 1, 0}, 6);
    EXPECT_LT(emitter.LiveCount(), 6u) << "fewer particles on LOW";
    EXPECT_GE(emitter.LiveCount(), 1u);
}

}  // namespace
