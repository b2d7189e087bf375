#include "game/scenes/BootScene.h"

#include "game/art/InterfacePictures.h"

#include "game/ads/QuorvelSDK.h"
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

}  // namespace

void BootScene::Build(engine::SceneBuildContext& build) {
    engine::Scene& scene = build.GetScene();
    // The canvas is the boot object itself, so its panels keep the paths players' scripts
    // know: "Boot/GDPR_Popup", "Boot/LoadingPanel".
    SceneObject& canvas = WidgetKit::AddCanvas(scene, "Boot", 0, 0.5f);
    SceneObject& backdrop = canvas.CreateChild("Backdrop");
    WidgetKit::Stretch(backdrop);
    // The jungle of the main menu, dimmed, so the title stands out and the menu follows on.
    backdrop.AddComponent<engine::Image>([](engine::Image& image) {
        image.SetSprite(std::string(InterfacePictures::kMenuBackdrop));
        image.SetColor({0.55f, 0.55f, 0.55f, 1.0f});
        image.SetRaycastTarget(false);
    });
    WidgetKit::AddLabel(canvas, "TitleShadow", kCentre, {6.0f, 214.0f}, "DINO SHOOTER",
                        {.size = {1400.0f, 160.0f}, .fontSize = 120, .color = {0.1f, 0.06f, 0.04f, 0.85f}})
        .SetFont(std::string(WidgetKit::kBoldFont));
    WidgetKit::AddLabel(canvas, "Title", kCentre, {0.0f, 220.0f}, "DINO SHOOTER",
                        {.size = {1400.0f, 160.0f}, .fontSize = 120, .color = WidgetKit::kPrimary})
        .SetFont(std::string(WidgetKit::kBoldFont));
    WidgetKit::AddLabel(canvas, "Subtitle", kCentre, {0.0f, 100.0f}, "Hunt them down before time runs out",
                        {.size = {1400.0f, 70.0f}, .color = WidgetKit::kLightText});

    SceneObject& panel = canvas.CreateChild("LoadingPanel");
    WidgetKit::Stretch(panel);
    WidgetKit::AddLabel(panel, "Loading", kCentre, {0.0f, -140.0f}, "LOADING...",
                        {.size = {700.0f, 80.0f}, .fontSize = WidgetKit::kButtonFont});
    engine::Image& bar = WidgetKit::AddBar(panel, "Bar", kCentre, {0.0f, -230.0f}, {900.0f, 36.0f},
                                           WidgetKit::kPrimary, 0.0f);
    panel.SetActive(false);

    WidgetKit::Dialog consent =
        WidgetKit::AddDialog(canvas, "GDPR_Popup", "YOUR PRIVACY", {1300.0f, 760.0f});
    WidgetKit::AddLabel(*consent.box, "Question", kCentre, {0.0f, 70.0f},
                        "We show ads to keep the game free. May our ad partner use your data "
                        "to show ads that suit you? You can read how in our privacy policy.",
                        {.size = {1160.0f, 220.0f}, .color = WidgetKit::kLightText});
    engine::Button& accept =
        WidgetKit::AddButton(*consent.box, "AcceptButton", {230.0f, -140.0f}, "ACCEPT");
    engine::Button& decline =
        WidgetKit::AddButton(*consent.box, "DeclineButton", {-230.0f, -140.0f}, "NO THANKS",
                             {.style = WidgetKit::Style::Secondary});
    engine::Button& policy =
        WidgetKit::AddButton(*consent.box, "PrivacyPolicyButton", {0.0f, -300.0f},
                             "PRIVACY POLICY",
                             {.style = WidgetKit::Style::Secondary, .size = {520.0f, WidgetKit::kMinTouch},
                              .fontSize = WidgetKit::kSmallFont + 6});
    consent.root->SetActive(false);

    Loading& loading = canvas.AddComponent<Loading>();
    loading.GDPR_Popup = *consent.root;
    loading.LoadingPanel = panel;
    loading.LoadingBar = bar;
    accept.onClick.AddSceneListener(loading, &Loading::OnUserClickAccept);
    decline.onClick.AddSceneListener(loading, &Loading::OnUserClickCancel);
    policy.onClick.AddSceneListener(loading, &Loading::OnUserClickPrivacyPolicy);

    // The ad manager wakes with the boot scene and is kept from then on, so it exists before
    // any screen listens for rewards and before the first level's match manager calls it.
    scene.CreateObject("QuorvelSDK").AddComponent<QuorvelSDK>([](QuorvelSDK& ads) {
        ads.testBuild = true;
        ads.adTime = 30.0f;
    });
    // The stored graphics quality, or on a first start the one this device's frames earn.
    scene.CreateObject("GraphicsQuality").AddComponent<GraphicsQualityChooser>();
}

}  // namespace game
