#include "platform/engine/app/RenderSettings.h"

#include <gtest/gtest.h>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"

namespace {

using engine::MaterialRef;
using engine::RenderSettings;

class RenderSettingsTest : public ::testing::Test {
protected:
    RenderSettingsTest() {
        auto& registry = engine_.Scenes().Registry();
        registry.Register(1, "Menu", [](engine::SceneBuildContext&) {});
        // A level whose builder picks its own sky, as a scene's settings would.
        registry.Register(2, "Level", [this](engine::SceneBuildContext& build) {
            settings_.SetSkybox(build.GetScene(), MaterialRef{"Sky_Dusk"});
        });
    }
    void Load(int buildIndex) {
        engine_.Scenes().LoadScene(buildIndex);
        engine_.Step(0.02f);
    }

    engine::Engine engine_;
    RenderSettings& settings_ = engine_.Service<RenderSettings>();
};

TEST_F(RenderSettingsTest, EachSceneHasItsOwnSkyboxAndTheActiveOnesIsDrawn) {
    EXPECT_TRUE(settings_.Skybox().Empty());
    Load(1);
    settings_.SetSkybox(MaterialRef{"Sky_Day_02"});
    EXPECT_EQ(settings_.Skybox(), MaterialRef{"Sky_Day_02"});
    Load(2);
    EXPECT_EQ(settings_.Skybox(), MaterialRef{"Sky_Dusk"});
    Load(1);  // a fresh copy of the menu: the sky set on the last one went with it
    EXPECT_TRUE(settings_.Skybox().Empty());
}

TEST_F(RenderSettingsTest, ASkyboxChosenWhenASceneHasLoadedIsTheNewScenes) {
    // The skybox chooser lives across loads and picks a sky after every load.
    engine_.Scenes().SceneLoaded.AddClosure([this](engine::Scene& scene, engine::LoadSceneMode) {
        settings_.SetSkybox(MaterialRef{scene.Name() == "Level" ? "Sky_Night" : "Sky_Day_01"});
    });
    Load(2);
    EXPECT_EQ(settings_.Skybox(), MaterialRef{"Sky_Night"});
    Load(1);
    EXPECT_EQ(settings_.Skybox(), MaterialRef{"Sky_Day_01"});
}

}  // namespace
