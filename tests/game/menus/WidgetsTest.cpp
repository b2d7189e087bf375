// The small menu widgets: the star rating, the link opener, the screen-shape scaler, the
// delayed fills and the rotation nudge.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/menus/OpenAURL.h"
#include "game/menus/RateUsScript.h"
#include "game/menus/RotationCheck.h"
#include "game/menus/TallScreenUIScaler.h"
#include "game/menus/fillImage.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/RecordingUrlOpener.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "tests/game/menus/MenusFixture.h"

namespace {

class WidgetsTest : public menustest::MenusTest {
protected:
    // Refers to the recorder's own list, so a later call sees links opened in between. The
    // reference cast throws if the application has another kind of opener, which fails the test
    // instead of reading a wrong object.
    const std::vector<std::string>& Opened() {
        return dynamic_cast<engine::RecordingUrlOpener&>(
                   engine.Service<engine::Application>().Opener())
            .Opened();
    }
};

TEST_F(WidgetsTest, StarsFillUpToTheOneTappedAndOnlyThreeOrMoreOpenTheStore) {
    engine::SceneObject& panel = Panel("RateUsPanel");
    std::vector<engine::Ref<engine::Image>> stars;
    for (int i = 0; i < 5; ++i) {
        stars.emplace_back(panel.CreateChild("Star" + std::to_string(i)).AddComponent<engine::Image>(
            [](engine::Image& image) { image.SetSprite("StarEmpty"); }));
    }
    auto& rating = panel.AddComponent<game::RateUsScript>([&](game::RateUsScript& r) {
        r.AllStars = stars;
        r.FilledSprite = "StarFilled";
        r.EmptySprite = "StarEmpty";
        r.RateUsURL = "market://details?id=com.dinoshooter.game";
    });
    auto sprites = [&] {
        std::string shown;
        for (const auto& star : stars) {
            shown += star->Sprite() == "StarFilled" ? '*' : '.';
        }
        return shown;
    };
    // The argument is a zero-based index, so 1 fills the first two stars.
    rating.FillStars(1);
    EXPECT_EQ(sprites(), "**...");
    rating.FillStars(4);
    // A lower tap moves SelectedStars back to 1 but leaves the five filled sprites as they are.
    // RateUsClick goes by SelectedStars, so it opens nothing here although the row is full.
    rating.FillStars(1);
    EXPECT_EQ(rating.SelectedStars, 1);
    EXPECT_EQ(sprites(), "*****");
    rating.RateUsClick();
    EXPECT_TRUE(Opened().empty());
    rating.FillStars(3);
    rating.RateUsClick();
    EXPECT_EQ(Opened(), std::vector<std::string>{"market://details?id=com.dinoshooter.game"});
    rating.FillStars(9);  // a star the panel does not have fills them all, nothing more
    EXPECT_EQ(sprites(), "*****");
}

TEST_F(WidgetsTest, LinksOpenOnlyWebAndStoreAddresses) {
    auto& links = Panel("Links").AddComponent<game::OpenAURL>();
    // Only the first address may reach the opener. The last one has an accepted scheme but holds a
    // space, so checking the scheme alone would not pass this test.
    for (const char* address : {"https://dinoshooter.example/privacy", "javascript:alert(1)",
                                "-oProxyCommand=x", "file:///etc/passwd",
                                "https://dinoshooter.example/a b"}) {
        links.OpenURL(address);
    }
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://dinoshooter.example/privacy"});
}

TEST_F(WidgetsTest, TheScalerFitsTheWidthOnlyOnTabletShapedScreens) {
    struct Case {
        int width;
        int height;
        float match;
    };
    // Shape is not the whole rule: 2048 x 1536, 2160 x 1620 and 1600 x 1200 all come to 1.33, yet
    // the smallest of them keeps 0.8. The other three are wider, from 1.6 to 2.22.
    for (const Case c : {Case{2400, 1080, 0.8f}, Case{2048, 1536, 0.0f}, Case{1280, 800, 0.8f},
                         Case{1600, 1200, 0.8f}, Case{1920, 1080, 0.8f}, Case{2160, 1620, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // The size is set before the scaler exists, so the match read below is the one it chose on
        // being added, with no frame run in between.
        engine.Service<engine::Screen>().SetSize(c.width, c.height);
        engine::SceneObject& object = Panel("Canvas2");
        auto& scaler = object.AddComponent<engine::CanvasScaler>();
        object.AddComponent<game::TallScreenUIScaler>();
        EXPECT_FLOAT_EQ(scaler.MatchWidthOrHeight(), c.match);
        engine.Destroy(object);
        Frames(1);
    }
    // A desktop window changes shape: the rule is applied again after each resize.
    engine.Service<engine::Screen>().SetSize(2400, 1080);
    engine::SceneObject& window = Panel("Window");
    auto& scaler = window.AddComponent<engine::CanvasScaler>();
    window.AddComponent<game::TallScreenUIScaler>();
    EXPECT_FLOAT_EQ(scaler.MatchWidthOrHeight(), 0.8f);
    engine.Service<engine::Screen>().SetSize(2048, 1536);
    EXPECT_FLOAT_EQ(scaler.MatchWidthOrHeight(), 0.0f);
    window.SetActive(false);
    // This size gave 0.8 while the window was active. The match stays at the 0.0 of the last
    // resize, so an inactive scaler must not answer resizes.
    engine.Service<engine::Screen>().SetSize(2400, 1080);
    EXPECT_FLOAT_EQ(scaler.MatchWidthOrHeight(), 0.0f) << "a disabled one is left alone";
}

TEST_F(WidgetsTest, TheFillsRunFromTwoToThreeAndFromFourToSixSecondsAfterOpening) {
    // The panel starts inactive so that the delays count from SetActive below and not from the
    // component's creation.
    engine::SceneObject& panel = Panel("Bars", false);
    engine::Image& g = Panel("G").AddComponent<engine::Image>();
    engine::Image& q = Panel("Q").AddComponent<engine::Image>();
    g.SetFillAmount(0.0f);
    q.SetFillAmount(0.2f);
    panel.AddComponent<game::fillImage>([&](game::fillImage& f) {
        f.gImage = g;
        f.qImage = q;
    });
    panel.SetActive(true);
    // At 50 frames a second: sample the bars at chosen times.
    struct Sample {
        int frame;
        bool gStarted;
        bool gFull;
        bool qStarted;
        bool qFull;
    };
    int frame = 0;
    for (const Sample s : {Sample{95, false, false, false, false}, Sample{110, true, false, false, false},
                           Sample{155, true, true, false, false}, Sample{195, true, true, false, false},
                           Sample{210, true, true, true, false}, Sample{310, true, true, true, true}}) {
        // Sample frames count from the opening, so only the difference is run: 95 first, then 110
        // - 95 = 15. At 0.02 s a frame the samples fall at 1.9, 2.2, 3.1, 3.9, 4.2 and 6.2 s,
        // close to either side of the moments when a ramp starts or ends.
        Frames(s.frame - frame);
        frame = s.frame;
        SCOPED_TRACE(testing::Message() << "at " << static_cast<float>(frame) * kFrame << " s");
        EXPECT_EQ(g.FillAmount() > 0.0f, s.gStarted);
        EXPECT_EQ(g.FillAmount() == 1.0f, s.gFull);
        // This bar begins at 0.2, so it has started only once it is above that.
        EXPECT_EQ(q.FillAmount() > 0.2f, s.qStarted);
        EXPECT_EQ(q.FillAmount() == 1.0f, s.qFull);
    }
}

TEST_F(WidgetsTest, TheNudgeTurnsByTheRotationsOwnXAndYParts) {
    engine::SceneObject& still = engine.CreateObject("Still");
    still.AddComponent<game::RotationCheck>();
    engine::SceneObject& tilted = engine.CreateObject("Tilted");
    tilted.GetTransform().SetLocalEulerAngles({0.0f, 20.0f, 0.0f});
    tilted.AddComponent<game::RotationCheck>();
    // The quaternion's y part for a 20 degree turn is sin(10 degrees), about 0.174. The nudge uses
    // that number as degrees, so the first one ends near 20.174.
    const engine::Quaternion start = tilted.GetTransform().Rotation();
    Frames(45);  // 0.9 s: nothing yet
    EXPECT_EQ(tilted.GetTransform().Rotation().y, start.y);
    Frames(10);  // 1.1 s: the first nudge, by start.y degrees about y
    const float turned = tilted.GetTransform().EulerAngles().y;
    EXPECT_NEAR(turned, 20.0f + start.y, 1e-3f);
    Frames(55);  // 2.2 s: the second
    EXPECT_GT(tilted.GetTransform().EulerAngles().y, turned);
    // An identity rotation has x and y parts of zero, so its nudges add nothing.
    EXPECT_EQ(still.GetTransform().Rotation(), engine::Quaternion::Identity());
}

}  // namespace
