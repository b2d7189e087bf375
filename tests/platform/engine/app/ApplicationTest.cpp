/*
 * Exercises the Application service of an engine without a window: which addresses OpenURL hands
 * on, which frame rates are taken, and how Quit ends RunUntilQuit. The fixture installs a
 * recording opener, so an accepted address is noted and can be read back. Refusals show up both in
 * the result or the unchanged value and in the lines a LogCapture gathers during its lifetime.
 */
#include "platform/engine/app/Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/app/RecordingUrlOpener.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"

namespace {

using engine::Application;

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() { app_.SetUrlOpener(opener_); }

    // Must stay ahead of app_, which is a reference to a service obtained from it.
    engine::Engine engine_;
    Application& app_ = engine_.Service<Application>();
    std::shared_ptr<engine::RecordingUrlOpener> opener_ =
        std::make_shared<engine::RecordingUrlOpener>();
};

TEST_F(ApplicationTest, AddressesThatAreNotWebPagesOrTheStoreAreRefusedWithOneLine) {
    struct Case {
        const char* address;
        const char* line;
    };
    // Each address fails for one stated reason. The leading dash is reported as such and not as a
    // bad scheme, and the newline is logged as the four characters \x0a, so the message stays on
    // one line.
    const Case cases[] = {
        {"file:///etc/passwd",
         "Refused to open \"file:///etc/passwd\": the scheme \"file\" is not http, https or "
         "market"},
        {"javascript:alert(1)",
         "Refused to open \"javascript:alert(1)\": the scheme \"javascript\" is not http, https "
         "or market"},
        {"--help https://example.com",
         "Refused to open \"--help https://example.com\": it starts with '-'"},
        {"https://example.com/\nInjected line",
         "Refused to open \"https://example.com/\\x0aInjected line\": it holds a control "
         "character"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so the comparison also proves that nothing else was
        // logged.
        engine::LogCapture log;
        EXPECT_FALSE(app_.OpenURL(c.address)) << c.address;
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    }
    EXPECT_TRUE(opener_->Opened().empty());
}

TEST_F(ApplicationTest, AWellFormedAddressIsOpenedOnceAsGiven) {
    engine::LogCapture log;
    EXPECT_TRUE(app_.OpenURL("https://dino-shooter.example/privacy?lang=en"));
    EXPECT_TRUE(app_.OpenURL("market://details?id=com.dino.shooter"));
    // Comparing the whole list checks the count, the order and the unchanged text, query included.
    EXPECT_EQ(opener_->Opened(),
              (std::vector<std::string>{"https://dino-shooter.example/privacy?lang=en",
                                        "market://details?id=com.dino.shooter"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ApplicationTest, AnOpenerThatFailsMakesOpenURLFail) {
    struct Broken : engine::UrlOpener {
        bool Open(const std::string&) override { return false; }
    };
    app_.SetUrlOpener(std::make_shared<Broken>());
    EXPECT_FALSE(app_.OpenURL("https://example.com"));
    // Started after the first failed open, so the single line counted belongs to the null opener
    // alone.
    engine::LogCapture log;
    app_.SetUrlOpener(nullptr);  // refused: the broken one stays
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(app_.OpenURL("https://example.com"));
}

// Uses a bare engine because the fixture would replace the default opener this test is about.
TEST(ApplicationDefaultsTest, HeadlessAddressesAreRecordedByDefault) {
    engine::Engine engine;
    Application& app = engine.Service<Application>();
    ASSERT_TRUE(app.OpenURL("https://example.com/rate"));
    // The cast gives null for any other kind of opener, which the assertion catches before the
    // pointer is used.
    const auto* recorder = dynamic_cast<const engine::RecordingUrlOpener*>(&app.Opener());
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->Opened(), std::vector<std::string>{"https://example.com/rate"});
}

TEST_F(ApplicationTest, TargetFrameRateTakesThePlatformDefaultOrAPositiveRate) {
    EXPECT_EQ(app_.TargetFrameRate(), Application::kPlatformDefaultFrameRate);
    app_.SetTargetFrameRate(60);
    EXPECT_EQ(app_.TargetFrameRate(), 60);
    engine::LogCapture log;
    // Values on both sides of the accepted range: three refusals leave 60 in place and log three
    // lines.
    for (const int refused : {0, -2, Application::kMaxFrameRate + 1}) {
        app_.SetTargetFrameRate(refused);
    }
    EXPECT_EQ(app_.TargetFrameRate(), 60);
    EXPECT_EQ(log.Lines().size(), 3u);
    app_.SetTargetFrameRate(Application::kPlatformDefaultFrameRate);
    EXPECT_EQ(app_.TargetFrameRate(), Application::kPlatformDefaultFrameRate);
}

TEST_F(ApplicationTest, QuitEndsTheRunAfterTheFrameThatAskedForIt) {
    // Asks to quit in the middle of its third update, so the returned frame count shows that this
    // frame is still finished and counted.
    struct QuitButton : engine::Component {
        int updates = 0;
        void OnUpdate() override {
            if (++updates == 3) {
                GetEngine().Service<Application>().Quit();
                GetEngine().Service<Application>().Quit();  // a second tap changes nothing
            }
        }
    };
    // Counts how often Quitting is raised; two Quit calls in one frame must still give one.
    int quitting = 0;
    app_.Quitting.AddClosure([&quitting] { ++quitting; });
    const QuitButton& button = engine_.CreateObject("Exit").AddComponent<QuitButton>();
    engine::LogCapture log;
    EXPECT_EQ(app_.RunUntilQuit(100), 3);  // it updates from the first frame on
    EXPECT_TRUE(app_.IsQuitRequested());
    EXPECT_EQ(button.updates, 3);
    EXPECT_EQ(quitting, 1);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Application quit requested"});
    // The request stays set, so another run returns before stepping a frame.
    EXPECT_EQ(app_.RunUntilQuit(100), 0);
}

}  // namespace
