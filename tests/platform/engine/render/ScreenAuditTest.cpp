// The screen audit: each kind of finding on a small screen made to show it, and none on a
// screen laid out as the game lays out its own; the blank-picture check on flat and drawn
// pictures.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/PictureLibrary.h"
#include "platform/engine/render/ScreenAudit.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::render::ScreenAudit;

// A 1920x1080 screen with one canvas at scale 1 and one known picture.
struct TestScreen {
    TestScreen() {
        engine.Service<engine::Screen>().SetSize(1920, 1080);
        engine.Service<engine::render::PictureLibrary>().Add(
            "Known", engine::render::Texture::Solid(255, 255, 255));
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    // An element of `size` centred at `position` from the screen's middle (canvas scale 1).
    SceneObject& Element(std::string name, Vector2 position, Vector2 size) {
        SceneObject& element = canvas->CreateChild(std::move(name));
        element.AddComponent<engine::RectTransform>([&](engine::RectTransform& r) {
            r.SetAnchoredPosition(position);
            r.SetSizeDelta(size);
        });
        return element;
    }
    engine::Text& Label(std::string name, Vector2 position, Vector2 size, std::string words,
                        int fontSize = 40) {
        return Element(std::move(name), position, size).AddComponent<engine::Text>([&](engine::Text& t) {
            t.SetText(std::move(words));
            t.SetFontSize(fontSize);
            t.SetAlignment(engine::TextAnchor::MiddleCenter);
        });
    }
    void PressableAt(std::string name, Vector2 position, Vector2 size) {
        SceneObject& button = Element(std::move(name), position, size);
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>();
    }
    std::vector<std::string> Findings() { return ScreenAudit::Interface(engine); }

    engine::Engine engine;
    SceneObject* canvas = nullptr;
};

class ScreenAuditTest : public ::testing::Test, public TestScreen {};

TEST_F(ScreenAuditTest, AScreenLaidOutWithinTheRulesHasNoFinding) {
    Element("Backdrop", {0, 0}, {1920, 1080}).AddComponent<engine::Image>(
        [](engine::Image& i) { i.SetSprite("Known"); });
    PressableAt("Play", {0, 0}, {420, 130});
    Label("Title", {0, 400}, {1000, 110}, "DINO SHOOTER", 80);
    // A label wider than the screen whose words are well inside, and a best-fit label that
    // shrinks to its box.
    Label("Wide", {0, -300}, {2200, 80}, "Kill 4 creatures");
    engine::Text& fitted = Label("Fitted", {0, 200}, {300, 80}, "A LONG TITLE", 80);
    fitted.SetBestFit(true);
    fitted.SetMinSize(28);
    fitted.SetWrap(false);
    // Hidden and empty things are not on screen.
    Element("Hidden", {5000, 0}, {100, 100}).AddComponent<engine::Image>();
    canvas->FindChild("Hidden")->SetActive(false);
    Label("Empty", {1200, 0}, {100, 100}, "");
    EXPECT_EQ(Findings(), std::vector<std::string>{});
}

TEST(ScreenAuditFaults, EachFaultOfABadScreenIsFoundAndNamed) {
    struct Case {
        const char* what;
        std::function<void(TestScreen&)> build;
        const char* finding;  // a part of the one line it gives
    };
    const std::vector<Case> cases{
        {"overflowing text",
         [](TestScreen& t) { t.Label("Caption", {0, 0}, {200, 60}, "WATCH AD TO UNLOCK", 48); },
         "Canvas/Caption text \"WATCH AD TO UNLOCK\" overflows its 200x60 rectangle"},
        {"text below the smallest size",
         [](TestScreen& t) { t.Label("Note", {0, 0}, {400, 60}, "tiny", 20); },
         "Canvas/Note text \"tiny\" is drawn at 20 units, below 28"},
        {"a widget off the screen",
         [](TestScreen& t) {
             t.Element("Card", {900, 0}, {300, 300}).AddComponent<engine::Image>();
         },
         "Canvas/Card lies off the 1920x1080 screen"},
        {"words off the screen",
         [](TestScreen& t) { t.Label("Far", {0, 700}, {400, 80}, "HELLO"); },
         "Canvas/Far text \"HELLO\" lies off the 1920x1080 screen"},
        {"an unknown picture",
         [](TestScreen& t) {
             t.Element("Icon", {0, 0}, {100, 100}).AddComponent<engine::Image>(
                 [](engine::Image& i) { i.SetSprite("Padlok"); });
         },
         "Canvas/Icon names the picture \"Padlok\", which nobody made"},
        {"a control inside the safe margin",
         [](TestScreen& t) { t.PressableAt("Back", {-960 + 70, 0}, {130, 130}); },
         "Canvas/Back control spans x 5 to 135, inside the 80 px safe margin"},
        {"a notice over a dialog's words",
         [](TestScreen& t) {
             t.Label("Title", {0, 0}, {800, 110}, "MISSION FAILED", 80);
             t.Label("Notice", {0, 10}, {800, 110}, "LOADING AD", 60);
         },
         "Canvas/Notice text \"LOADING AD\" is drawn over the text \"MISSION FAILED\" of "
         "Canvas/Title"},
        {"a notice over words that a dimming blocker leaves readable",
         [](TestScreen& t) {
             t.Label("Clock", {0, 0}, {400, 80}, "01 : 29", 48);
             t.Element("Dim", {0, 0}, {1920, 1080}).AddComponent<engine::Image>(
                 [](engine::Image& i) { i.SetColor({0.0f, 0.0f, 0.0f, 0.6f}); });
             t.Label("Paused", {0, 0}, {600, 110}, "PAUSED", 80);
         },
         "Canvas/Paused text \"PAUSED\" is drawn over the text \"01 : 29\""},
        {"a control below a touch target",
         [](TestScreen& t) { t.PressableAt("Small", {0, 0}, {200, 90}); },
         "Canvas/Small is a control 90 units across, below a touch target (130)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestScreen fixture;
        c.build(fixture);
        const std::vector<std::string> findings = fixture.Findings();
        ASSERT_EQ(findings.size(), 1u) << (findings.empty() ? "" : findings.front());
        EXPECT_NE(findings.front().find(c.finding), std::string::npos) << findings.front();
    }
}

TEST_F(ScreenAuditTest, AShadowOrWordsUnderASolidPanelAreNotTextOverText) {
    // A title over its own shadow a few units off says the same words.
    Label("TitleShadow", {4, 396}, {1000, 110}, "DINO SHOOTER", 80);
    Label("Title", {0, 400}, {1000, 110}, "DINO SHOOTER", 80);
    // A dialog's solid box hides the menu's words under it; its own words are on top.
    Label("MenuCaption", {0, 0}, {600, 80}, "PLAY");
    Element("DialogBox", {0, 0}, {1000, 500}).AddComponent<engine::Image>(
        [](engine::Image& i) { i.SetColor({0.09f, 0.19f, 0.17f, 1.0f}); });
    Label("Question", {0, 0}, {800, 80}, "LEAVE THE GAME?");
    // Neighbouring lines of a list touch but do not overlap.
    Label("Line1", {0, -300}, {800, 50}, "Kills 7");
    Label("Line2", {0, -350}, {800, 50}, "Time 01 : 29");
    EXPECT_EQ(Findings(), std::vector<std::string>{});
}

TEST_F(ScreenAuditTest, TheCanvasScaleCountsInUnitsNotPixels) {
    // At 960x540 a 130-unit button is 65 pixels, still a touch target; 80 units of margin are
    // 40 pixels, which a button 100 units from the edge reaches into.
    engine.Service<engine::Screen>().SetSize(960, 540);
    canvas->AddComponent<engine::CanvasScaler>([](engine::CanvasScaler& s) {
        s.SetReferenceResolution({1920.0f, 1080.0f});
        s.SetMatchWidthOrHeight(0.5f);
    });
    PressableAt("Play", {0, 0}, {420, 130});
    PressableAt("Corner", {-960 + 100, 0}, {140, 140});
    const std::vector<std::string> findings = Findings();
    ASSERT_EQ(findings.size(), 1u) << ::testing::PrintToString(findings);
    EXPECT_NE(findings.front().find("Canvas/Corner control spans x 15 to 85, inside the 40 px"),
              std::string::npos)
        << findings.front();
}

TEST(ScreenAuditPictures, AFlatPictureIsBlankAndADrawnOneIsNot) {
    engine::render::PixelImage flat{64, 36, std::vector<std::uint8_t>(64 * 36 * 4, 30)};
    std::string why;
    EXPECT_TRUE(ScreenAudit::LooksBlank(flat, &why));
    EXPECT_NE(why.find("1 colours"), std::string::npos) << why;
    EXPECT_TRUE(ScreenAudit::LooksBlank({}, &why));

    // Nearly flat: a clear screen with a speck on it.
    engine::render::PixelImage speck = flat;
    for (int i = 0; i < 8; ++i) {
        speck.rgba[static_cast<std::size_t>(i * 4)] = static_cast<std::uint8_t>(60 + 20 * i);
    }
    EXPECT_TRUE(ScreenAudit::LooksBlank(speck));

    engine::render::PixelImage drawn = flat;
    for (int y = 0; y < 36; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &drawn.rgba[static_cast<std::size_t>((y * 64 + x) * 4)];
            p[0] = static_cast<std::uint8_t>(x * 4);
            p[1] = static_cast<std::uint8_t>(y * 7);
        }
    }
    EXPECT_FALSE(ScreenAudit::LooksBlank(drawn, &why)) << why;
}

}  // namespace
