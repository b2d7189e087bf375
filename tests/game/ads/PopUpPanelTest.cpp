#include "game/ads/PopUpPanel.h"

#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "game/ads/PopUpPanelNew.h"

namespace adstest {
namespace {

using adsdk::ScriptedAdPresenter;

// Each timed panel: a banner to hide and a button to show, with the game paused, as the
// panels must work on a paused screen.
class PopUpPanelTest : public AdsTest {
protected:
    template <typename Panel>
    Panel& AddPanel(bool hidesItself = false) {
        engine::SceneObject& root = engine.CreateObject("PopUp");
        engine::SceneObject& banner = root.CreateChild("Offer");
        engine::SceneObject& button = root.CreateChild("Close");
        button.SetActive(false);
        hidden = banner;
        shown = button;
        engine::Ref<engine::SceneObject> self = root;
        return root.AddComponent<Panel>([&, self](Panel& panel) {
            panel.TimeToWait = 3;
            panel.ObjectsToHide = {banner};
            if (hidesItself) {
                panel.ObjectsToHide.push_back(self);
            }
            panel.ObjectsToShow = {button};
        });
    }

    void Paused() {
        UseSdk(HeldAds(presenter));
        ReadyManager();
        engine.GetTime().SetTimeScale(0.0f);
    }

    std::shared_ptr<ScriptedAdPresenter> presenter =
        std::make_shared<ScriptedAdPresenter>(ScriptedAdPresenter::Action::Hold);
    engine::Ref<engine::SceneObject> hidden;
    engine::Ref<engine::SceneObject> shown;
};

TEST_F(PopUpPanelTest, HidesAsksForAnInterstitialThenShowsInRealTime) {
    Paused();
    AddPanel<game::PopUpPanel>();
    // The panel starts in the first frame; three real seconds later it acts.
    Frames(30);
    EXPECT_TRUE(hidden->ActiveSelf());
    EXPECT_TRUE(Sdk().IsInterstitialReady());
    Frames(1);
    EXPECT_FALSE(hidden->ActiveSelf());
    // The request went through the manager's gate to the SDK, which took the ad.
    EXPECT_FALSE(Sdk().IsInterstitialReady());
    // The ad covers the game, which stands still behind it, real-time waits included.
    Frames(50);
    EXPECT_FALSE(shown->ActiveSelf());
    OnScreen(*presenter)->Finish();
    Frames(9);
    EXPECT_FALSE(shown->ActiveSelf());
    Frames(1);
    EXPECT_TRUE(shown->ActiveSelf());
}

TEST_F(PopUpPanelTest, ThePanelWithoutAnAdOnlySwapsItsObjects) {
    Paused();
    AddPanel<game::PopUpPanelNew>();
    Frames(45);
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_TRUE(Sdk().IsInterstitialReady());
    EXPECT_EQ(presenter->PresentedCount(), 0);
}

TEST_F(PopUpPanelTest, APanelThatHidesItselfStillAsksButShowsNothing) {
    Paused();
    AddPanel<game::PopUpPanel>(true);
    Frames(60);
    EXPECT_FALSE(Sdk().IsInterstitialReady());
    EXPECT_FALSE(shown->ActiveSelf());
}

TEST_F(PopUpPanelTest, ActsOncePerLifetimeNotAtEveryEnabling) {
    Paused();
    game::PopUpPanelNew& panel = AddPanel<game::PopUpPanelNew>();
    Frames(45);
    hidden->SetActive(true);
    shown->SetActive(false);
    panel.GetSceneObject().SetActive(false);
    panel.GetSceneObject().SetActive(true);
    Frames(60);
    EXPECT_TRUE(hidden->ActiveSelf());
    EXPECT_FALSE(shown->ActiveSelf());
}

TEST_F(PopUpPanelTest, WithoutAnAdManagerThePanelCarriesOnAndSaysWhy) {
    AddPanel<game::PopUpPanel>();
    Frames(45);
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_EQ(log.Count("QV>> QuorvelSDK.Instance is empty: PopUpPanel.ShowInterstitial skipped"), 1u);
}

}  // namespace
}  // namespace adstest
