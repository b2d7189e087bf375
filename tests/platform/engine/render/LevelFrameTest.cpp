// A shipped level's frame on the null device: what it draws is what the level holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/art/PropArt.h"
#include "game/art/SoldierArt.h"
#include "game/gameplay/CreaturePose.h"
#include "platform/engine/app/GraphicsQuality.h"
#include "platform/engine/app/RenderSettings.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Frustum.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/NullDevice.h"
#include "platform/engine/render/ParticleEmitter.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/ShadowMesh.h"
#include "platform/engine/render/SkyboxLibrary.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/shooter/PlayerPrefab.h"
#include "tests/support/LevelSession.h"

namespace {

using engine::render::MeshRenderer;

struct Expected {
    std::int64_t drawCalls = 0;
    std::int64_t triangles = 0;
    std::int64_t vertices = 0;
};

// Counted from the components alone: of the renderers the camera can see, one draw per
// instance buffer of each mesh and material pair (a far mesh counting as its far shape); the sky when the scene has one; and the
// sun's shadow map (and its near cascade), one draw per instance buffer of each mesh that casts
// into it; the
// particles in view, one draw per material, two triangles each.
Expected FromTheScene(engine::Engine& engine, const engine::render::CameraPass& pass) {
    std::map<std::pair<const void*, const void*>, std::int64_t> groups;
    std::map<const engine::render::Mesh*, std::optional<engine::render::MeshPtr>> farShapes;
    const float farFrom = engine.Service<engine::GraphicsQuality>().Get().farMeshDistance;
    Expected expected;
    const engine::render::Frustum view(pass.projection * pass.view);
    for (MeshRenderer* renderer : engine.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->IsActiveAndEnabled() || !renderer->mesh || !renderer->material) {
            continue;
        }
        const auto& t = renderer->GetTransform();
        const auto box = engine::render::Bounds::Placed(
            renderer->mesh->BoundsMin(), renderer->mesh->BoundsMax(),
            engine::render::Matrix4::TRS(t.Position(), t.Rotation(), t.LossyScale()));
        if (!view.Sees(box)) {
            continue;
        }
        // Past the quality's distance a mesh with a far shape draws that, in a batch of its own.
        const engine::render::Mesh* drawn = renderer->mesh.get();
        if (farFrom > 0.0f && box.SquaredDistanceTo(pass.eye) > farFrom * farFrom) {
            auto& far = farShapes[drawn];
            if (!far.has_value()) {
                far = engine::render::SimplifiedForDistance(*drawn, engine::render::FarCellOf(*drawn));
            }
            if (*far) {
                drawn = far->get();
            }
        }
        ++groups[{drawn, renderer->material.get()}];
        expected.triangles += static_cast<std::int64_t>(drawn->TriangleCount());
        expected.vertices += static_cast<std::int64_t>(drawn->VertexCount());
    }
    const auto perBuffer = static_cast<std::int64_t>(engine::render::kMaxInstancesPerDraw);
    for (const auto& [key, count] : groups) {
        expected.drawCalls += (count + perBuffer - 1) / perBuffer;
    }
    for (const auto* casters : {&pass.shadow.casters, &pass.shadow.near.casters}) {
        for (const auto& caster : *casters) {
            const auto count = static_cast<std::int64_t>(caster.instances.size());
            expected.drawCalls += (count + perBuffer - 1) / perBuffer;
            expected.triangles += static_cast<std::int64_t>(caster.mesh->TriangleCount()) * count;
        }
    }
    for (const auto& batch : pass.particles) {
        expected.drawCalls += batch.particles.empty() ? 0 : 1;
        expected.triangles += 2 * static_cast<std::int64_t>(batch.particles.size());
    }
    const auto& sky = engine.Service<engine::RenderSettings>().Skybox();
    if (!sky.Empty() && engine.Service<engine::render::SkyboxLibrary>().Find(sky.assetName)) {
        expected.drawCalls += 1;
        expected.triangles += 1;
        expected.vertices += 3;
    }
    return expected;
}

class LevelFrame : public ::testing::TestWithParam<int> {};

TEST_P(LevelFrame, CountsMatchWhatTheLevelHolds) {
    testsupport::LevelSession session(GetParam());
    ASSERT_TRUE(session.Started());
    auto& renderer = session.engine.Service<engine::render::Renderer>();
    renderer.SetDevice(std::make_unique<engine::render::NullDevice>());
    session.Frames(3);
    for (const auto level : {engine::GraphicsQuality::Level::High, engine::GraphicsQuality::Level::Medium,
                             engine::GraphicsQuality::Level::Low}) {
    SCOPED_TRACE(std::string(engine::GraphicsQuality::Name(level)));
    session.engine.Service<engine::GraphicsQuality>().Set(level);
    session.Frames(1);
    const auto& drawn = dynamic_cast<engine::render::NullDevice&>(renderer.Device()).LastFrame();
    ASSERT_EQ(drawn.cameras.size(), 1u) << "the level draws through its one main camera";
    std::int64_t interfaceCalls = 0;
    std::int64_t interfaceTriangles = 0;
    for (const auto* layer : {&drawn.overlay, &drawn.cameras[0].canvases}) {
        for (const auto& batch : layer->batches) {
            interfaceCalls += batch.vertexCount >= 3 ? 1 : 0;
            interfaceTriangles += batch.vertexCount / 3;
        }
    }
    EXPECT_GT(interfaceTriangles, 0) << "the HUD is drawn";

    const auto& pass = drawn.cameras[0];
    EXPECT_EQ(pass.shadow.enabled, engine::GraphicsQuality::FiguresOf(level).shadows) << "the level's sun casts shadows";
    EXPECT_EQ(pass.shadow.near.enabled, level == engine::GraphicsQuality::Level::High) << "a near cascade on HIGH";
    if (pass.shadow.near.enabled) {
        EXPECT_FALSE(pass.shadow.near.casters.empty()) << "the player's surroundings cast into the near cascade";
    }
    const Expected expected = FromTheScene(session.engine, pass);
    const auto& stats = renderer.LastFrameStats();
    const std::int64_t scaling = drawn.renderScale < 1.0f ? 1 : 0;
    EXPECT_EQ(stats.drawCalls, expected.drawCalls + interfaceCalls + scaling);
    EXPECT_EQ(stats.triangles, expected.triangles + interfaceTriangles + scaling);
    // The budget of a level frame on a phone, with the shadow map.
    EXPECT_LE(stats.drawCalls, 150);
    }
}

// Every mesh of a shipped arena far away: its far shape, where it has one, keeps at most three
// quarters of its triangles, its outline within a grid step and only colours of its own; the
// ground, walls and boxes are drawn as they are.
TEST_P(LevelFrame, FarShapesOfTheArenasMeshesKeepTheirLook) {
    testsupport::LevelSession session(GetParam());
    ASSERT_TRUE(session.Started());
    session.Frames(30);
    std::set<const engine::render::Mesh*> meshes;
    for (const MeshRenderer* renderer : session.engine.FindObjectsOfType<MeshRenderer>()) {
        if (renderer->mesh) {
            meshes.insert(renderer->mesh.get());
        }
    }
    int simpler = 0;
    for (const engine::render::Mesh* mesh : meshes) {
        const float cell = engine::render::FarCellOf(*mesh);
        const auto far = engine::render::SimplifiedForDistance(*mesh, cell);
        if (mesh->Name() == "Ground" || mesh->Name() == "Box") {
            EXPECT_EQ(far, nullptr) << mesh->Name();
        }
        if (!far) {
            continue;
        }
        ++simpler;
        EXPECT_LE(far->TriangleCount() * 4, mesh->TriangleCount() * 3) << mesh->Name();
        for (const auto& [got, want] : {std::pair{far->BoundsMin(), mesh->BoundsMin()},
                                        std::pair{far->BoundsMax(), mesh->BoundsMax()}}) {
            EXPECT_LE((got - want).Length(), cell * 1.8f) << mesh->Name();
        }
        std::set<std::array<float, 3>> colours;
        for (const auto& v : mesh->Vertices()) {
            colours.insert({v.r, v.g, v.b});
        }
        for (const auto& v : far->Vertices()) {
            EXPECT_EQ(colours.count({v.r, v.g, v.b}), 1u) << mesh->Name() << ": a colour it did not have";
        }
    }
    EXPECT_GT(simpler, 0) << "the creatures' bodies at least";
}

// A crate put behind the player's eye is not drawn in the view, though it still casts its
// shadow when the sun throws it into the part of the arena in view; walls, creatures and
// props cast too.
TEST_P(LevelFrame, WhatIsBehindTheCameraIsNotDrawn) {
    testsupport::LevelSession session(GetParam());
    ASSERT_TRUE(session.Started());
    auto& renderer = session.engine.Service<engine::render::Renderer>();
    renderer.SetDevice(std::make_unique<engine::render::NullDevice>());
    session.Frames(3);
    const auto* eye = session.engine.Find(std::string(shooter::PlayerPrefab::kCameraName));
    ASSERT_NE(eye, nullptr);
    const engine::Vector3 behind = eye->GetTransform().Position() - eye->GetTransform().Forward() * 6.0f;
    const auto crate = game::PropArt::Model(game::PropArt::Kind::Crate, 0);
    engine::SceneObject& object = session.engine.Scenes().ActiveScene().CreateObject("Behind");
    object.GetTransform().SetPosition(behind);
    object.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = crate;
        r.material = game::PropArt::Material();
    });
    session.Frames(1);
    const auto& pass = dynamic_cast<engine::render::NullDevice&>(renderer.Device()).LastFrame().cameras.at(0);
    for (const auto& batch : pass.opaque) {
        for (const auto& world : batch.instances) {
            const engine::Vector3 at{world.m[12], world.m[13], world.m[14]};
            EXPECT_GT((at - behind).Length(), 0.01f) << "the crate behind the eye is drawn";
        }
    }
    std::set<std::string> casters;
    for (const auto& caster : pass.shadow.casters) {
        casters.insert(caster.mesh->Name());
    }
    EXPECT_TRUE(casters.count("Box") == 1) << "walls and cover cast";
    EXPECT_GE(casters.size(), 4u) << "the creatures' parts, props and boxes";
}

TEST_P(LevelFrame, EverythingSolidCanBeSeen) {
    testsupport::LevelSession session(GetParam());
    ASSERT_TRUE(session.Started());
    int solids = 0;
    for (engine::Collider* collider : session.engine.FindObjectsOfType<engine::Collider>()) {
        const engine::SceneObject& object = collider->GetSceneObject();
        // Triggers are invisible by design; the player sees through its own eyes.
        if (collider->IsTrigger() || object.CompareTag(shooter::contract::tags::Player)) {
            continue;
        }
        ++solids;
        EXPECT_NE(object.GetComponentInChildren<MeshRenderer>(), nullptr) << object.Path();
    }
    // At the start of level 0: the floor, four walls, three pieces of cover and the first
    // wave of two creatures (the others come in later).
    EXPECT_GE(solids, 10);
}

// The arena's props stand under "Props", named by kind and count, drawn and solid; the bots
// are soldiers in their team's colours; the creatures' parts move with their walk.
TEST_P(LevelFrame, PropsSoldiersAndCreaturesWearTheirModels) {
    testsupport::LevelSession session(GetParam());
    ASSERT_TRUE(session.Started());
    const engine::SceneObject* props = session.engine.Find("Props");
    ASSERT_NE(props, nullptr);
    ASSERT_GE(props->ChildCount(), 10u);
    for (std::size_t i = 0; i < props->ChildCount(); ++i) {
        const engine::SceneObject& prop = props->Child(i);
        const std::string kind = prop.Name().substr(0, prop.Name().find(' '));
        EXPECT_TRUE(kind == "Rock" || kind == "Tree" || kind == "Crate" || kind == "Fence" || kind == "Barrel")
            << prop.Name();
        const auto* look = prop.GetComponent<MeshRenderer>();
        ASSERT_NE(look, nullptr) << prop.Name();
        EXPECT_EQ(look->mesh->Name(), kind);
        EXPECT_NE(prop.GetComponent<engine::Collider>(), nullptr) << prop.Name();
    }
    session.Frames(30);
    const auto bots = session.engine.FindObjectsOfType<shooter::BotHealth>();
    for (const shooter::BotHealth* bot : bots) {
        const auto* look = bot->GetSceneObject().GetComponent<MeshRenderer>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->mesh, game::SoldierArt::Model(bot->team)) << bot->GetSceneObject().Path();
    }
    int moving = 0;
    const auto poses = session.engine.FindObjectsOfType<game::CreaturePose>();
    ASSERT_FALSE(poses.empty());
    std::vector<engine::Quaternion> before;
    for (const game::CreaturePose* pose : poses) {
        before.push_back(pose->joints.back().part->GetTransform().LocalRotation());
    }
    session.Frames(10);
    for (std::size_t i = 0; i < poses.size(); ++i) {
        moving += engine::Quaternion::Angle(before[i], poses[i]->joints.back().part->GetTransform().LocalRotation()) > 1.0f;
    }
    EXPECT_EQ(moving, static_cast<int>(poses.size())) << "every creature's legs or wings move";
}

// What the renderer keeps listed is what a walk of the loaded scenes finds live, at the start
// of the level and after a minute of play in which waves of creatures come and the bots fight
// them.
template <typename T>
std::set<const T*> LiveInTheScenes(engine::Engine& engine) {
    std::set<const T*> live;
    for (const T* component : engine.FindObjectsOfType<T>()) {
        if (component->IsActiveAndEnabled()) {
            live.insert(component);
        }
    }
    return live;
}

template <typename T>
std::set<const T*> Listed(const std::vector<T*>& list) {
    return {list.begin(), list.end()};
}

TEST_P(LevelFrame, TheRendererListsWhatAWalkOfTheScenesFinds) {
    testsupport::LevelSession session(GetParam());
    ASSERT_TRUE(session.Started());
    auto& renderer = session.engine.Service<engine::render::Renderer>();
    renderer.SetDevice(std::make_unique<engine::render::NullDevice>());
    for (const double seconds : {0.1, 60.0}) {
        session.PlayFor(seconds);
        const auto& list = renderer.Listed();
        EXPECT_EQ(list.meshes.size(), Listed(list.meshes).size()) << "listed twice";
        EXPECT_EQ(Listed(list.meshes), LiveInTheScenes<MeshRenderer>(session.engine)) << seconds << " s";
        EXPECT_EQ(Listed(list.emitters), LiveInTheScenes<engine::render::ParticleEmitter>(session.engine));
        EXPECT_EQ(Listed(list.cameras), LiveInTheScenes<engine::render::Camera>(session.engine));
        EXPECT_EQ(Listed(list.lights), LiveInTheScenes<engine::render::Light>(session.engine));
        EXPECT_GT(list.meshes.size(), 20u) << "the arena, its props and the creatures";
    }
}

// A renderer made, switched off and on, hidden with its object or its parent, and destroyed in
// the middle of a level is drawn exactly while it is live.
TEST_P(LevelFrame, ARendererChangedMidLevelIsDrawnWhileLive) {
    testsupport::LevelSession session(GetParam());
    ASSERT_TRUE(session.Started());
    auto& renderer = session.engine.Service<engine::render::Renderer>();
    renderer.SetDevice(std::make_unique<engine::render::NullDevice>());
    session.Frames(3);
    const auto marker = engine::render::MeshBuilder().Box({0.3f, 0.3f, 0.3f}).Build("Marker");
    const auto material = game::PropArt::Material();
    auto drawnMarkers = [&] {
        session.Frames(1);
        std::size_t count = 0;
        for (const auto& batch : dynamic_cast<engine::render::NullDevice&>(renderer.Device()).LastFrame().cameras.at(0).opaque) {
            count += batch.mesh == marker ? batch.instances.size() : 0;
        }
        return count;
    };
    // In front of the player's eye, where the camera sees them.
    auto* eye = session.engine.Find(std::string(shooter::PlayerPrefab::kCameraName));
    ASSERT_NE(eye, nullptr);
    engine::Scene& scene = session.engine.Scenes().ActiveScene();
    engine::SceneObject& holder = scene.CreateObject("Markers");
    holder.GetTransform().SetPosition(eye->GetTransform().Position() + eye->GetTransform().Forward() * 3.0f);
    auto addMarker = [&](engine::SceneObject& object) {
        return &object.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
            r.mesh = marker;
            r.material = material;
        });
    };
    engine::SceneObject& first = scene.CreateObject("First");
    first.SetParent(&holder, false);
    engine::SceneObject& second = scene.CreateObject("Second");
    second.SetParent(&holder, false);
    second.GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    MeshRenderer* one = addMarker(first);
    MeshRenderer* other = nullptr;

    struct Step {
        const char* what;
        std::function<void()> change;
        std::size_t drawn;
    };
    const std::vector<Step> steps{
        {"made", [] {}, 1},
        {"switched off", [&] { one->SetEnabled(false); }, 0},
        {"switched on again", [&] { one->SetEnabled(true); }, 1},
        {"a second one on another object", [&] { other = addMarker(second); }, 2},
        {"its object hidden", [&] { first.SetActive(false); }, 1},
        {"its object shown again", [&] { first.SetActive(true); }, 2},
        {"their parent hidden", [&] { holder.SetActive(false); }, 0},
        {"their parent shown again", [&] { holder.SetActive(true); }, 2},
        {"a renderer destroyed", [&] { engine::Component::Destroy(*other); }, 1},
        {"an object destroyed", [&] { engine::Component::Destroy(first); }, 0},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(drawnMarkers(), step.drawn) << step.what;
    }
    EXPECT_EQ(Listed(renderer.Listed().meshes), LiveInTheScenes<MeshRenderer>(session.engine));
}

// A canvas bound to the main camera at the start keeps it: the camera is the level's, made
// with it, taken by each player that spawns and left where the last one fell.
TEST(LevelCamera, TheMainCameraOutlivesThePlayer) {
    testsupport::LevelSession session(7);
    ASSERT_TRUE(session.Started());
    engine::SceneObject* atStart = session.engine.FindWithTag(shooter::contract::tags::MainCamera);
    ASSERT_NE(atStart, nullptr);
    const engine::Ref<engine::SceneObject> camera(atStart);
    EXPECT_EQ(camera->Parent(), &session.Player()) << "the living player holds it";

    session.Player().GetComponent<shooter::PlayerHealth>()->ApplyDamage(1.0e9f, {}, {});
    session.PlayFor(1.0);
    ASSERT_TRUE(camera) << "the player's object went, the camera stayed";
    EXPECT_EQ(camera->Parent(), nullptr);
    EXPECT_EQ(session.engine.FindWithTag(shooter::contract::tags::MainCamera), camera.Get());

    session.Match()->Respawn(0.0f);
    session.Frames(3);
    ASSERT_TRUE(session.Match()->LocalPlayer());
    EXPECT_EQ(camera->Parent(), session.Match()->LocalPlayer().Get()) << "the next player takes it";
    EXPECT_EQ(session.engine.FindAllWithTag(shooter::contract::tags::MainCamera).size(), 1u);
}

// A level of each of the five arenas: the first level of the first map, a level of the second
// map with attackers and flyers, the fixed-start scene and a level of each of the last two maps.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelFrame, ::testing::Values(0, 7, 12, 17, 22));

}  // namespace
