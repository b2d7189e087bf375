/*
 * Checks the room's life, from connecting to the scene that follows a disconnect, and the messages
 * sent while it is open. SetUp starts in the scene "Level", so a test can tell from the active
 * scene whether a disconnect loaded "Results". Frames are stepped before the tests look at the
 * active scene or at a removed object.
 */
#include "platform/shooter/NetworkWrapper.h"

#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "platform/engine/core/SceneRegistry.h"
#include "platform/engine/log/Log.h"

namespace shootertest {
namespace {

using shooter::NetworkMessage;
using shooter::NetworkWrapper;

class NetworkWrapperTest : public MatchTest {
protected:
    // The base class has already built engine when this reference is taken.
    NetworkWrapper& network = engine.Service<NetworkWrapper>();

    void SetUp() override {
        engine.Scenes().Registry().Register(2, "Level", [](engine::SceneBuildContext&) {});
        // The counter in this builder shows how many times the results scene was built, which the
        // active scene's name alone could not.
        engine.Scenes().Registry().Register(4, "Results",
                                            [this](engine::SceneBuildContext&) { ++resultsBuilt; });
        engine.Scenes().LoadScene(2);
        engine.Step(kFrame);
    }

    int resultsBuilt = 0;
};

TEST_F(NetworkWrapperTest, DisconnectLoadsTheAfterDisconnectSceneByNameOnce) {
    network.SetAfterDisconnectScene("Results");
    network.Connect();
    ASSERT_TRUE(network.IsConnected());

    int disconnectedEvents = 0;
    network.Disconnected.AddClosure([&] { ++disconnectedEvents; });
    network.Disconnect();
    network.Disconnect();  // the mission may ask twice; the room closes once
    EXPECT_EQ(network.GetState(), NetworkWrapper::State::Disconnected);
    engine.StepFrames(2);

    EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "Results");
    EXPECT_EQ(resultsBuilt, 1);
    EXPECT_EQ(disconnectedEvents, 1);
}

TEST_F(NetworkWrapperTest, ANewRoomKeepsNoneOfTheLastMatchsMessages) {
    network.SetAfterDisconnectScene("Results");
    network.Connect();
    network.ShareBotWeapon(7, "Enemy Bot", "Rifle");
    network.AnnounceDeath(7, "Enemy Bot", "Player", false);
    network.Disconnect();
    // The messages outlive the disconnect and are cleared by the next Connect, so they can still
    // be read after the room closes.
    ASSERT_EQ(network.Sent().size(), 2u);

    network.Connect();
    EXPECT_TRUE(network.Sent().empty());
    network.AnnounceDeath(8, "Ally Bot", "Enemy Bot", true);
    ASSERT_EQ(network.Sent().size(), 1u);
    EXPECT_EQ(network.Sent()[0].subject, "Ally Bot");
}

TEST_F(NetworkWrapperTest, DisconnectWhileNotConnectedLoadsNothing) {
    network.SetAfterDisconnectScene("Results");
    // No Connect came before, so the configured scene must not load.
    network.Disconnect();
    engine.StepFrames(2);
    EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "Level");
}

TEST_F(NetworkWrapperTest, MissingAfterDisconnectSceneStaysInTheLevelAndSaysSo) {
    const struct {
        const char* scene;
        const char* line;
    } cases[] = {
        {"", "NetworkWrapper: no after-disconnect scene configured"},
        {"Nowhere", "NetworkWrapper: after-disconnect scene \"Nowhere\" could not be loaded"},
    };
    // A failed load leaves the level active, so the next case can connect again from the same
    // place. The log capture is made inside the loop to count each case's line by itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        engine::LogCapture log;
        network.SetAfterDisconnectScene(c.scene);
        network.Connect();
        network.Disconnect();
        engine.StepFrames(2);
        EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "Level");
        EXPECT_EQ(log.Count(c.line), 1u);
    }
}

TEST_F(NetworkWrapperTest, AnnouncementsAreKeptInOrderAndRemovalDestroysTheObject) {
    // Filled by the event, to compare its order with the stored messages.
    std::vector<NetworkMessage::Kind> raised;
    network.MessageSent.AddClosure([&](const NetworkMessage& m) { raised.push_back(m.kind); });
    engine::SceneObject& bot = engine.CreateObject("Enemy Bot");
    // Turns empty once the object is destroyed, whereas the plain reference could not be tested
    // after that.
    engine::Ref<engine::SceneObject> botRef = bot;

    network.ShareBotWeapon(7, "Enemy Bot", "Rifle");
    network.AnnounceDeath(7, "Enemy Bot", "Player", true);
    network.Destroy(bot, 7);
    engine.Step(kFrame);

    ASSERT_EQ(network.Sent().size(), 3u);
    EXPECT_EQ(network.Sent()[0].detail, "Rifle");
    EXPECT_EQ(network.Sent()[1].kind, NetworkMessage::Kind::Death);
    EXPECT_EQ(network.Sent()[1].detail, "Player");
    EXPECT_TRUE(network.Sent()[1].headshot);
    EXPECT_EQ(network.Sent()[2].kind, NetworkMessage::Kind::Removal);
    EXPECT_EQ(network.Sent()[2].subject, "Enemy Bot");
    EXPECT_EQ(raised, (std::vector<NetworkMessage::Kind>{NetworkMessage::Kind::BotWeapon,
                                                         NetworkMessage::Kind::Death,
                                                         NetworkMessage::Kind::Removal}));
    EXPECT_FALSE(botRef);
    EXPECT_NE(network.AllocateViewId(), network.AllocateViewId());
}

}  // namespace
}  // namespace shootertest
