#include "game/scenes/BootScene.h"

#include "game/ads/QuorvelSDK.h"
#include "game/art/InterfacePictures.h"
#include "game/art/ModelPictures.h"
#include "game/art/SoundBank.h"
#include "game/boot/Loading.h"
#include "game/diagnostics/GraphicsQualityChooser.h"
#include "game/scenes/WidgetKit.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/SceneRegistry.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vector2;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr float kCanvasMatch = 0.5f;
// Interstitials are at least this far apart, in seconds of game time.
constexpr float kInterstitialSpacingSeconds = 30.0f;
// The title over the dimmed jungle, its shadow a little down and to the right.
constexpr Vector2 kTitleAt{0.0f, 220.0f};
constexpr Vector2 kTitleShadow{6.0f, -6.0f};
constexpr Vector2 kTitleSize{1400.0f, 160.0f};
constexpr int kTitleFontSize = 120;
constexpr engine::Color kTitleShadowColour{0.1f, 0.06f, 0.04f, 0.85f};
constexpr engine::Color kDimmed{0.55f, 0.55f, 0.55f, 1.0f};
constexpr Vector2 kConsentBox{1300.0f, 760.0f};
constexpr Vector2 kAnswers{230.0f, -140.0f};  // either side of the middle

// The jungle of the main menu, dimmed, so the title stands out and the menu follows on.
void AddTitle(SceneObject& canvas) {
    SceneObject& backdrop = canvas.CreateChild("Backdrop");
    WidgetKit::Stretch(backdrop);
    backdrop.AddComponent<engine::Image>([](engine::Image& image) {
        image.SetSprite(std::string(InterfacePictures::kMenuBackdrop));
        image.SetColor(kDimmed);
        image.SetRaycastTarget(false);
    });
    WidgetKit::AddLabel(canvas, "TitleShadow", kCentre, kTitleAt + kTitleShadow, "DINO SHOOTER",
                        {.size = kTitleSize, .fontSize = kTitleFontSize, .color = kTitleShadowColour})
        .SetFont(std::string(WidgetKit::kBoldFont));
    WidgetKit::AddLabel(canvas, "Title", kCentre, kTitleAt, "DINO SHOOTER",
                        {.size = kTitleSize, .fontSize = kTitleFontSize, .color = WidgetKit::kPrimary})
        .SetFont(std::string(WidgetKit::kBoldFont));
    WidgetKit::AddLabel(canvas, "Subtitle", kCentre, {0.0f, 100.0f}, "Hunt them down before time runs out",
                        {.size = {1400.0f, 70.0f}, .color = WidgetKit::kLightText});
}

// The ad-consent prompt: accept, decline, or read the privacy policy first.
struct Consent {
    SceneObject* root = nullptr;
    engine::Button* accept = nullptr;
    engine::Button* decline = nullptr;
    engine::Button* policy = nullptr;
};

Consent AddConsent(SceneObject& canvas) {
    WidgetKit::Dialog consent = WidgetKit::AddDialog(canvas, "GDPR_Popup", "YOUR PRIVACY", kConsentBox);
    WidgetKit::AddLabel(*consent.box, "Question", kCentre, {0.0f, 70.0f},
                        "We show ads to keep the game free. May our ad partner use your data "
                        "to show ads that suit you? You can read how in our privacy policy.",
                        {.size = {1160.0f, 220.0f}, .color = WidgetKit::kLightText});
    Consent c{consent.root};
    c.accept = &WidgetKit::AddButton(*consent.box, "AcceptButton", kAnswers, "ACCEPT");
    c.decline = &WidgetKit::AddButton(*consent.box, "DeclineButton", {-kAnswers.x, kAnswers.y},
                                      "NO THANKS", {.style = WidgetKit::Style::Secondary});
    c.policy = &WidgetKit::AddButton(
        *consent.box, "PrivacyPolicyButton", {0.0f, -300.0f}, "PRIVACY POLICY",
        {.style = WidgetKit::Style::Secondary, .size = {520.0f, WidgetKit::kMinTouch},
         .fontSize = WidgetKit::kSmallFont + 6});
    consent.root->SetActive(false);
    return c;
}

}  // namespace

void BootScene::Build(engine::SceneBuildContext& build) {
    engine::Scene& scene = build.GetScene();
    // The main menu's music takes longer to make than the rest of the launch: it is made while
    // the boot screen shows. The models' pictures, which the shop and the results show, are
    // drawn meanwhile too, so neither screen stops to draw them.
    SoundBank::MakeAhead({"MenuMusic"});
    ModelPictures::DrawAhead();
    // The canvas is the boot object itself, so its panels keep the paths players' scripts
    // know: "Boot/GDPR_Popup", "Boot/LoadingPanel".
    SceneObject& canvas = WidgetKit::AddCanvas(scene, "Boot", 0, kCanvasMatch);
    AddTitle(canvas);
    SceneObject& panel = canvas.CreateChild("LoadingPanel");
    WidgetKit::Stretch(panel);
    WidgetKit::AddLabel(panel, "Loading", kCentre, {0.0f, -140.0f}, "LOADING...",
                        {.size = {700.0f, 80.0f}, .fontSize = WidgetKit::kButtonFont});
    engine::Image& bar = WidgetKit::AddBar(panel, "Bar", kCentre, {0.0f, -230.0f}, {900.0f, 36.0f},
                                           WidgetKit::kPrimary, 0.0f);
    panel.SetActive(false);
    const Consent consent = AddConsent(canvas);

    Loading& loading = canvas.AddComponent<Loading>();
    loading.GDPR_Popup = *consent.root;
    loading.LoadingPanel = panel;
    loading.LoadingBar = bar;
    consent.accept->onClick.AddSceneListener(loading, &Loading::OnUserClickAccept);
    consent.decline->onClick.AddSceneListener(loading, &Loading::OnUserClickCancel);
    consent.policy->onClick.AddSceneListener(loading, &Loading::OnUserClickPrivacyPolicy);

    // The ad manager wakes with the boot scene and is kept from then on, so it exists before
    // any screen listens for rewards and before the first level's match manager calls it.
    scene.CreateObject("QuorvelSDK").AddComponent<QuorvelSDK>([](QuorvelSDK& ads) {
        ads.testBuild = true;
        ads.adTime = kInterstitialSpacingSeconds;
    });
    // The stored graphics quality, or on a first start the one this device's frames earn.
    scene.CreateObject("GraphicsQuality").AddComponent<GraphicsQualityChooser>();
}

}  // namespace game
