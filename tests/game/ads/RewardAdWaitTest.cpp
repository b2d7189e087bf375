/*
 * Opens the reward ad dialog with an ad ready, with none ready and with no ad manager, then checks
 * how the dialog ends and who receives the reward. Tests that need ads choose the SDK first, then
 * create the manager, then build the dialog switched off and open it with ShowAdDialog. The
 * outcome is read from the log, the time scale and the active flags, or from how often each
 * listening screen was granted.
 */
#include "game/ads/RewardAdWait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "platform/engine/core/Component.h"

namespace adstest {
namespace {

using adsdk::AdSettings;
using adsdk::ScriptedAdPresenter;
using game::QuorvelSDK;
using game::RewardAdWait;
using Lines = std::vector<std::string>;

// A screen that offers a reward: it listens to the reward event only while it is enabled, as
// every offering screen does, and counts what it grants.
class RewardScreen final : public engine::Component {
public:
    void OnEnable() override {
        // Without a manager the screen stays unsubscribed until it is next enabled, so a test that
        // counts grants must create the manager first.
        if (QuorvelSDK* ads = QuorvelSDK::Instance()) {
            ads->OnRewardAdReward.Add(this, &RewardScreen::Grant);
        }
    }
    void OnDisable() override {
        if (QuorvelSDK* ads = QuorvelSDK::Instance()) {
            ads->OnRewardAdReward.Remove(this, &RewardScreen::Grant);
        }
    }
    void Grant(const game::RewardDelivery&) { ++grants; }

    int grants = 0;
};

class RewardAdWaitTest : public AdsTest {
protected:
    RewardAdWait& AddDialog() {
        engine::SceneObject& panel = engine.CreateObject("AdWait");
        engine::SceneObject& cross = panel.CreateChild("Cross");
        engine::SceneObject& failed = panel.CreateChild("LoadFailed");
        crossButton = cross;
        loadFailedText = failed;
        RewardAdWait& dialog = panel.AddComponent<RewardAdWait>([&](RewardAdWait& d) {
            d.crossButton = cross;
            d.loadFailedText = failed;
        });
        // Starts closed, so a panel found active later was opened by ShowAdDialog.
        panel.SetActive(false);
        return dialog;
    }

    RewardScreen& AddScreen(const char* name) {
        return engine.CreateObject(name).AddComponent<RewardScreen>();
    }

    std::shared_ptr<ScriptedAdPresenter> presenter =
        std::make_shared<ScriptedAdPresenter>(ScriptedAdPresenter::Action::Finish);
    // Empty until AddDialog runs; then the same children the dialog switches on and off.
    engine::Ref<engine::SceneObject> crossButton;
    engine::Ref<engine::SceneObject> loadFailedText;
};

TEST_F(RewardAdWaitTest, WithAnAdReadyTheDialogShowsItAndClosesInTheSameStep) {
    UseSdk(HeldAds(presenter));
    ReadyManager();
    RewardAdWait& dialog = AddDialog();
    // Starting from 0 means the 1 expected below has to come from the dialog.
    engine.GetTime().SetTimeScale(0.0f);
    dialog.ShowAdDialog();
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(dialog.GetSceneObject().ActiveSelf());
    EXPECT_EQ(log.Lines(),
              (Lines{"QV>> The reward ad has loaded.", "Rewarded Status:True",
                     "QV>> The reward ad has loaded.", "Show Rewarded ad ", "Ad is Ready"}));
}

TEST_F(RewardAdWaitTest, WithNoAdReadyItStaysOpenWithTheFailureTextUntilClosed) {
    UseSdk(AdSettings::NoSdk());
    AddManager();
    RewardAdWait& dialog = AddDialog();
    engine.GetTime().SetTimeScale(0.0f);
    dialog.ShowAdDialog();
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(dialog.GetSceneObject().ActiveSelf());
    EXPECT_TRUE(crossButton->ActiveSelf());
    EXPECT_TRUE(loadFailedText->ActiveSelf());
    EXPECT_EQ(log.Lines(), Lines{"Rewarded Status:False"});
    // It never asks again by itself.
    Frames(30);
    // Another attempt in those thirty frames would have added a second status line.
    EXPECT_EQ(log.Lines(), Lines{"Rewarded Status:False"});

    dialog.CancelDialog();
    EXPECT_FALSE(dialog.GetSceneObject().ActiveSelf());
    // Opened again, it starts without the failure text of the last attempt.
    dialog.GetSceneObject().SetActive(true);
    // SetActive opens the panel without asking for an ad; ShowAdDialog would fail again and bring
    // both objects back.
    EXPECT_FALSE(crossButton->ActiveSelf());
    EXPECT_FALSE(loadFailedText->ActiveSelf());
}

TEST_F(RewardAdWaitTest, WithoutAnAdManagerTheDialogShowsItsFailureAndSaysWhy) {
    RewardAdWait& dialog = AddDialog();
    dialog.ShowAdDialog();
    EXPECT_TRUE(dialog.GetSceneObject().ActiveSelf());
    EXPECT_TRUE(crossButton->ActiveSelf());
    EXPECT_EQ(log.Lines(), Lines{"QV>> QuorvelSDK.Instance is empty: RewardAdWait.Load skipped"});
}

TEST_F(RewardAdWaitTest, TheRewardReachesEveryScreenEnabledWhenTheEventFires) {
    UseSdk(HeldAds(presenter));
    ReadyManager();
    RewardScreen& asking = AddScreen("LevelSelect");
    RewardScreen& other = AddScreen("Results");
    RewardScreen& leaving = AddScreen("ModeSelect");
    RewardScreen& closed = AddScreen("GunShop");
    // Already subscribed when it was enabled, so its count of 0 relies on OnDisable removing the
    // handler.
    closed.GetSceneObject().SetActive(false);

    AddDialog().ShowAdDialog();
    DeliverPosted(4);  // shown, impression, earned, closed
    // The player leaves one screen during the half second before the event.
    leaving.GetSceneObject().SetActive(false);
    // These frames must outlast the half second, or the event would not have fired and the counts
    // of 1 would fail.
    Frames(5);

    EXPECT_EQ(asking.grants, 1);
    // This screen never opened the dialog: the event goes to whoever is subscribed when it fires,
    // not to the one who asked.
    EXPECT_EQ(other.grants, 1);
    EXPECT_EQ(leaving.grants, 0);
    EXPECT_EQ(closed.grants, 0);
}

}  // namespace
}  // namespace adstest
