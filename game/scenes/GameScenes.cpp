#include "game/scenes/GameScenes.h"

#include <fmt/format.h>

#include "game/ads/QuorvelSDK.h"
#include "game/boot/FrameworkSettings.h"
#include "game/boot/Loading.h"
#include "game/boot/LoadingNextLevel.h"
#include "game/boot/SceneMap.h"
#include "game/scenes/GunShopScene.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/ResultsScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/WidgetKit.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneRegistry.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

void BuildBoot(engine::SceneBuildContext& build) {
    // The boot screen: the game's title on the backdrop, the consent prompt of a first launch
    // and the loading panel, on one canvas.
    engine::SceneObject& root = build.GetScene().CreateObject("Boot");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::CanvasScaler>([](engine::CanvasScaler& s) {
        s.SetReferenceResolution(WidgetKit::kReferenceResolution);
        s.SetMatchWidthOrHeight(WidgetKit::kLevelCanvasMatch);
    });
    engine::SceneObject& backdrop = root.CreateChild("Backdrop");
    WidgetKit::Stretch(backdrop);
    backdrop.AddComponent<engine::Image>([](engine::Image& i) { i.SetColor(WidgetKit::kBackdrop); });
    WidgetKit::AddLabel(backdrop, "Title", {0.5f, 0.5f}, {0.0f, 160.0f}, "DINO SHOOTER",
                        {.size = {1200.0f, 140.0f}, .fontSize = 96, .color = WidgetKit::kPrimary});
    WidgetKit::Dialog prompt =
        WidgetKit::AddDialog(root, "GDPR_Popup", "YOUR PRIVACY", {1100.0f, 620.0f});
    engine::SceneObject& popup = *prompt.root;
    WidgetKit::AddLabel(*prompt.box, "Question", {0.5f, 0.5f}, {0.0f, 60.0f},
                        "We show ads to keep the game free. May we use your data to show ads "
                        "that suit you?",
                        {.size = {940.0f, 200.0f}, .fontSize = WidgetKit::kBodyFont});
    engine::Button& accept = WidgetKit::AddButton(*prompt.box, "AcceptButton", {-230.0f, -180.0f}, "ACCEPT");
    engine::Button& decline = WidgetKit::AddButton(*prompt.box, "DeclineButton", {230.0f, -180.0f}, "DECLINE",
                                                   {.style = WidgetKit::Style::Secondary});
    popup.SetActive(false);
    engine::SceneObject& panel = root.CreateChild("LoadingPanel");
    WidgetKit::Stretch(panel);
    WidgetKit::AddLabel(panel, "Loading", {0.5f, 0.5f}, {0.0f, -120.0f}, "LOADING...",
                        {.size = {600.0f, 80.0f}, .color = WidgetKit::kLightText});
    panel.SetActive(false);
    Loading& loading = root.AddComponent<Loading>();
    accept.onClick.AddSceneListener(loading, &Loading::OnUserClickAccept);
    decline.onClick.AddSceneListener(loading, &Loading::OnUserClickCancel);
    loading.GDPR_Popup = popup;
    loading.LoadingPanel = panel;
    // The ad manager wakes with the boot scene and is kept from then on, so it exists before
    // any screen listens for rewards and before the first level's match manager calls it.
    build.GetScene().CreateObject("QuorvelSDK").AddComponent<QuorvelSDK>([](QuorvelSDK& ads) {
        ads.testBuild = true;
        ads.adTime = 30.0f;
    });
}

void BuildLevelLoading(engine::SceneBuildContext& build) {
    build.GetScene().CreateObject("LevelLoading").AddComponent<LoadingNextLevel>();
}

// A scene whose screens come later: one object naming its role.
engine::SceneBuilder Placeholder(std::string role) {
    return [role = std::move(role)](engine::SceneBuildContext& build) {
        build.GetScene().CreateObject(role);
    };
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
        return fmt::format("Levels{}to{}", *first, *first + SceneMap::kLevelsPerScene - 1);
    }
    return {};
}

void RegisterGameScenes(engine::SceneRegistry& registry) {
    for (int index = 0; index < SceneMap::kSceneCount; ++index) {
        const std::string name = GameSceneName(index);
        engine::SceneBuilder builder;
        if (index == SceneMap::kBoot) {
            builder = BuildBoot;
        } else if (index == SceneMap::kGunShop) {
            builder = GunShopScene::Build;
        } else if (index == SceneMap::kResults) {
            builder = ResultsScene::Build;
        } else if (index == SceneMap::kMainMenu) {
            builder = MainMenuScene::Build;
        } else if (index == SceneMap::kLevelLoading) {
            builder = BuildLevelLoading;
        } else if (const auto first = SceneMap::FirstLevelOf(index)) {
            builder = [firstLevel = *first](engine::SceneBuildContext& build) {
                LevelScene::Build(build, firstLevel);
            };
        } else {
            builder = Placeholder(name);
        }
        registry.Register(index, name, std::move(builder));
    }
}

void SetUpGame(engine::Engine& engine) {
    FrameworkSettings::Apply(engine);
    // Every frame is drawn, headless too (on the null device, which counts what it would
    // draw), so the performance overlay and the tests read real figures.
    engine.Service<engine::render::Renderer>();
    RegisterGameScenes(engine.Scenes().Registry());
}

}  // namespace game
