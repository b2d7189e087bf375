#include "game/scenes/GameScenes.h"

#include "game/ads/QuorvelSDK.h"
#include "game/art/GameSound.h"
#include "game/boot/FrameworkSettings.h"
#include "game/boot/Loading.h"
#include "game/boot/LoadingNextLevel.h"
#include "game/boot/SceneMap.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/GunShopScene.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/ResultsScene.h"
#include "game/scenes/MainMenuScene.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneRegistry.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/render/Renderer.h"

namespace game {
namespace {

void BuildLevelLoading(engine::SceneBuildContext& build) {
    build.GetScene().CreateObject("LevelLoading").AddComponent<LoadingNextLevel>();
}

}  // namespace

std::string GameSceneName(int buildIndex) {
    switch (buildIndex) {
        case SceneMap::kBoot:
            return "Boot";
        case SceneMap::kMainMenu:
            return "MainMenu";
        case SceneMap::kLevelLoading:
            return "LevelLoading";
        case SceneMap::kResults:
            return std::string(SceneMap::kResultsSceneName);
        case SceneMap::kGunShop:
            return "GunShop";
        default:
            break;
    }
    if (const auto first = SceneMap::FirstLevelOf(buildIndex)) {
        return engine::Format("Levels{}to{}", *first, *first + SceneMap::kLevelsPerScene - 1);
    }
    return {};
}

void RegisterGameScenes(engine::SceneRegistry& registry) {
    for (int index = 0; index < SceneMap::kSceneCount; ++index) {
        const std::string name = GameSceneName(index);
        engine::SceneBuilder builder;
        if (index == SceneMap::kBoot) {
            builder = BootScene::Build;
        } else if (index == SceneMap::kGunShop) {
            builder = GunShopScene::Build;
        } else if (index == SceneMap::kResults) {
            builder = ResultsScene::Build;
        } else if (index == SceneMap::kMainMenu) {
            builder = MainMenuScene::Build;
        } else if (index == SceneMap::kLevelLoading) {
            builder = BuildLevelLoading;
        } else {
            // Every other index plays a map: the scene map gives each its first level.
            builder = [firstLevel = SceneMap::FirstLevelOf(index).value()](
                          engine::SceneBuildContext& build) { LevelScene::Build(build, firstLevel); };
        }
        registry.Register(index, name, std::move(builder));
    }
}

void SetUpGame(engine::Engine& engine) {
    FrameworkSettings::Apply(engine);
    // Every sound by name, made when first played, and a click on every control's tap.
    GameSound::Install(engine);
    // Every frame is drawn, headless too (on the null device, which counts what it would
    // draw), so the performance overlay and the tests read real figures.
    engine.Service<engine::render::Renderer>();
    RegisterGameScenes(engine.Scenes().Registry());
}

}  // namespace game
