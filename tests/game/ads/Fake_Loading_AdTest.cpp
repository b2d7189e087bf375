/*
 * Runs the fake loading screen frame by frame and checks how its bar fills and when the screen
 * hides itself. AddScreen builds it hidden, a test then enables it, and Run steps the engine and
 * records the bar after each frame. Frames last 0.1 s, so the number of recorded values is also
 * the time the screen stayed up. The loading time comes from the game data, which a test has to
 * set before it enables the screen.
 */
#include "game/ads/Fake_Loading_Ad.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/state/GameData.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Image.h"

namespace {

using game::Fake_Loading_Ad;

class FakeLoadingAdTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    // The screen starts hidden, as the results screen keeps it until it changes scene.
    Fake_Loading_Ad& AddScreen() {
        engine::SceneObject& screen = engine.CreateObject("FakeLoading");
        engine::Image& bar = screen.CreateChild("Bar").AddComponent<engine::Image>();
        fill = bar;
        Fake_Loading_Ad& loading =
            screen.AddComponent<Fake_Loading_Ad>([&](Fake_Loading_Ad& f) { f.fillImage = bar; });
        // The component is added while the object is still active, so the screen is hidden and
        // stepped once here; the enabling that a test does later is then a fresh one.
        screen.SetActive(false);
        engine.Step(kFrame);  // the results screen enables it from inside a frame
        return loading;
    }

    // The fill after each frame, until the screen hid itself or `frames` ran.
    std::vector<float> Run(Fake_Loading_Ad& loading, int frames) {
        std::vector<float> fills;
        // Whether the screen is active is asked before the step, so the frame in which it hides
        // itself is still recorded.
        for (int i = 0; i < frames && loading.GetSceneObject().ActiveSelf(); ++i) {
            engine.Step(kFrame);
            fills.push_back(fill->FillAmount());
        }
        return fills;
    }

    engine::Engine engine;
    engine::Ref<engine::Image> fill;
};

TEST_F(FakeLoadingAdTest, FillsOverTheGameDataTimeNeverFullThenHidesItself) {
    game::GameData::Instance().FakeAdLoadingScreenTime = 1.0f;
    Fake_Loading_Ad& loading = AddScreen();
    // A leftover fill shows that enabling really empties the bar.
    fill->SetFillAmount(0.8f);
    loading.GetSceneObject().SetActive(true);
    EXPECT_EQ(loading.LoadingTime, 1.0f);
    EXPECT_EQ(fill->FillAmount(), 0.0f);

    const std::vector<float> fills = Run(loading, 100);
    ASSERT_FALSE(loading.GetSceneObject().ActiveSelf());
    // Ten frames fill it, two more are the 0.2 s before it ends.
    ASSERT_EQ(fills.size(), 12u);
    // Equal neighbours are allowed, because the bar stands still during the closing wait.
    for (std::size_t i = 1; i < fills.size(); ++i) {
        EXPECT_GE(fills[i], fills[i - 1]);
    }
    EXPECT_LT(fills.back(), 1.0f);
    // The bar stops one frame's share, 0.1 of 1.0 s, short of full.
    EXPECT_NEAR(fills.back(), 0.9f, 1e-5f);
}

TEST_F(FakeLoadingAdTest, EveryEnablingStartsAgainFromAnEmptyBar) {
    game::GameData::Instance().FakeAdLoadingScreenTime = 1.0f;
    Fake_Loading_Ad& loading = AddScreen();
    loading.GetSceneObject().SetActive(true);
    Run(loading, 100);
    // The screen has hidden itself by now, so the next SetActive(true) is a real enabling and
    // picks up the new time: 2.0 s make 20 frames, plus 2 for the wait, 22 in all.
    game::GameData::Instance().FakeAdLoadingScreenTime = 2.0f;
    loading.GetSceneObject().SetActive(true);
    EXPECT_EQ(fill->FillAmount(), 0.0f);
    EXPECT_EQ(Run(loading, 100).size(), 22u);
}

TEST_F(FakeLoadingAdTest, ANonPositiveTimeLeavesTheBarEmptyAndEndsAfterAFifthOfASecond) {
    game::GameData::Instance().FakeAdLoadingScreenTime = 0.0f;
    Fake_Loading_Ad& loading = AddScreen();
    loading.GetSceneObject().SetActive(true);
    const std::vector<float> fills = Run(loading, 100);
    // With no time to fill, only the 0.2 s wait is left, which is two frames, both with an empty
    // bar.
    EXPECT_EQ(fills, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_FALSE(loading.GetSceneObject().ActiveSelf());
}

TEST_F(FakeLoadingAdTest, StandsStillWhileTheGameIsFrozen) {
    engine.GetTime().SetTimeScale(0.0f);
    Fake_Loading_Ad& loading = AddScreen();
    loading.GetSceneObject().SetActive(true);
    // This test sets no time itself, so the game data must hold its default here, whatever the
    // other tests set.
    EXPECT_EQ(loading.LoadingTime, 3.0f);  // the game data's default
    const std::vector<float> fills = Run(loading, 100);
    // Run stopped at its limit and not because the screen hid: 100 frames are 10 s, far more than
    // the 3.2 s it would need at normal speed.
    EXPECT_EQ(fills.size(), 100u);
    EXPECT_EQ(fills.back(), 0.0f);
    EXPECT_TRUE(loading.GetSceneObject().ActiveSelf());
}

}  // namespace
