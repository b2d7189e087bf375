// The five arenas' looks in their shipped scenes: a big fight in any of them stays within a
// phone's draw calls with the sun's shadows on, each kind of scenery is one instanced draw,
// none of it is solid, the river flows in the jungle alone, and the map cards show the arenas.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "game/art/ArenaCardArt.h"
#include "game/art/InterfacePictures.h"
#include "game/art/SceneryArt.h"
#include "game/content/GameSizes.h"
#include "game/content/SceneryTable.h"
#include "game/scenes/LevelDressing.h"
#include "game/scenes/MenuPictures.h"
#include "platform/engine/app/GraphicsQuality.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/NullDevice.h"
#include "platform/engine/render/PictureLibrary.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/app/Screen.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/PlayerHealth.h"
#include "tests/support/LevelSession.h"

namespace {

using engine::render::MeshRenderer;

// A phone's budget for a level's frame, the sun's shadow map included.
constexpr std::int64_t kDrawCallBudget = 150;
constexpr int kCreatures = 30;
constexpr int kBots = 10;

class ArenaLook : public ::testing::TestWithParam<int> {
protected:
    int Arena() const { return game::GameSizes::ArenaOf(GetParam()); }
};

// The level with 30 creatures and 10 bots that cannot die, on the best quality, drawn by the
// null device as a phone's would be.
TEST_P(ArenaLook, ABigFightStaysWithinThePhonesDrawCalls) {
    testsupport::LevelSession session(GetParam());
    ASSERT_TRUE(session.Started());
    session.engine.Service<engine::Screen>().SetSize(1280, 720);
    session.engine.Service<engine::GraphicsQuality>().Set(engine::GraphicsQuality::Level::High);
    session.Player().GetComponent<shooter::PlayerHealth>()->health = 1.0e9f;
    session.AddUndyingCreatures(kCreatures);
    engine::Scene& scene = session.engine.Scenes().ActiveScene();
    int bots = static_cast<int>(session.engine.FindObjectsOfType<shooter::BotHealth>().size());
    for (int i = 0; bots < kBots; ++i, ++bots) {
        const int team = i % 2;
        const engine::Vector3 at{-20.0f + 8.0f * static_cast<float>(i / 2), 0.0f, team == 0 ? -30.0f : 40.0f};
        session.Match()->botFactory(scene, team, at, engine::Quaternion::Euler(0.0f, team == 0 ? 0.0f : 180.0f, 0.0f));
    }
    for (shooter::BotHealth* bot : session.engine.FindObjectsOfType<shooter::BotHealth>()) {
        bot->health = 1.0e9f;
    }
    auto& renderer = session.engine.Service<engine::render::Renderer>();
    renderer.SetDevice(std::make_unique<engine::render::NullDevice>());
    session.Frames(30);
    const auto& drawn = dynamic_cast<engine::render::NullDevice&>(renderer.Device()).LastFrame();
    ASSERT_FALSE(drawn.cameras.empty());
    const auto& pass = drawn.cameras[0];
    EXPECT_TRUE(pass.shadow.enabled);
    const std::int64_t calls = renderer.LastFrameStats().drawCalls;
    RecordProperty("draw_calls", static_cast<int>(calls));
    EXPECT_LE(calls, kDrawCallBudget) << "arena " << Arena();

    // Every scenery kind in view is drawn as one group (one draw per 256 of it).
    std::set<const void*> sceneryMaterials;
    for (int k = 0; k < game::kSceneryKindCount; ++k) {
        sceneryMaterials.insert(game::SceneryArt::Material(static_cast<game::SceneryKind>(k)).get());
    }
    std::map<const void*, int> groups;
    int scenery = 0;
    for (const auto& batch : pass.opaque) {
        if (sceneryMaterials.count(batch.material.get()) > 0) {
            ++groups[batch.mesh.get()];
            scenery += static_cast<int>(batch.instances.size());
        }
    }
    EXPECT_GT(scenery, 50) << "the arena's scenery is in view from the start";
    for (const auto& [mesh, count] : groups) {
        EXPECT_EQ(count, 1) << "a scenery kind split over several draws";
    }
}

TEST_P(ArenaLook, TheSceneryIsNeverSolid) {
    testsupport::LevelSession session(GetParam());
    ASSERT_TRUE(session.Started());
    const engine::SceneObject* scenery = session.engine.Find(game::LevelDressing::kScenery);
    ASSERT_NE(scenery, nullptr);
    const bool canyon = game::SceneryTable::LookOf(Arena()) == game::ArenaLook::Canyon;
    EXPECT_EQ(scenery->ChildCount(), game::SceneryTable::Pieces(Arena()).size() + 1 +
                                         (game::SceneryTable::HasRiver(Arena()) ? 1 : 0) + (canyon ? 2 : 0))
        << "every piece, the ground beyond the walls, the river, the canyon's dust";
    EXPECT_TRUE(scenery->GetComponentsInChildren<engine::Collider>().empty())
        << "nothing of the scenery stops a body, a bullet or the navigation mesh";
    const engine::SceneObject* river = session.engine.Find(std::string(game::LevelDressing::kScenery) + "/" + game::LevelDressing::kRiver);
    EXPECT_EQ(river != nullptr, game::SceneryTable::HasRiver(Arena()));
    if (river != nullptr) {
        const auto* look = river->GetComponent<MeshRenderer>();
        ASSERT_NE(look, nullptr);
        EXPECT_TRUE(look->material->Transparent()) << "the riverbed shows through the water";
    }
}

// The menus' map cards show the arenas' pictures from above.
TEST(ArenaCardsInTheMenus, EachMapCardIsItsArenaFromAbove) {
    engine::Engine engine;
    game::MenuPictures::AddTo(engine);
    auto& library = engine.Service<engine::render::PictureLibrary>();
    for (int map = 0; map < game::GameSizes::kArenas; ++map) {
        EXPECT_EQ(library.Find(game::InterfacePictures::Arena(map + 1)).get(), game::ArenaCardArt::Picture(map).get())
            << "map " << map + 1;
    }
}

// The first level of each of the five maps, the second mode's first map too.
INSTANTIATE_TEST_SUITE_P(ShippedArenas, ArenaLook, ::testing::Values(0, 5, 10, 15, 20, 25));

}  // namespace
