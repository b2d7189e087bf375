// The renderer on the null device: what a frame of components turns into, and what it counts.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/app/RenderSettings.h"
#include "platform/engine/app/RenderStatistics.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/NullDevice.h"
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
    // Steps before reading, so the counts include whatever the test has just added or changed. The
    // result is a reference to the renderer's stats: a test that still needs them after another
    // step has to copy them, as the sky test does.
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
    // The cases must stay in ascending order, because the objects of earlier cases remain in the
    // scene and only the difference is added: the second case makes 39 more cubes, the last just
    // one, which no longer fits the first instance buffer.
    for (const Case c : {Case{1, 1}, Case{40, 1}, Case{static_cast<int>(perBuffer), 1},
                         Case{static_cast<int>(perBuffer) + 1, 2}}) {
        for (; made < c.objects; ++made) {
            // Lays the cubes out in rows of twenty so that no two share a place; number 45 stands
            // at x = 5, z = 12.
            AddRenderer(cube, red, {static_cast<float>(made % 20), 0.0f, 10.0f + static_cast<float>(made / 20)});
        }
        const FrameStats stats = Drawn();
        EXPECT_EQ(stats.drawCalls, c.drawCalls) << c.objects << " cubes";
        // A batch is the whole mesh and material group, so it stays at one even when the group
        // needs two draw calls.
        EXPECT_EQ(stats.batches, 1) << c.objects << " cubes";
        EXPECT_EQ(stats.setPassCalls, 1) << c.objects << " cubes";
        // A cube has 6 faces of two triangles and four vertices each, since flat shading keeps
        // corners from being shared between faces. Instancing does not lower these counts: 40
        // cubes give 480 triangles and 960 vertices.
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

}  // namespace
