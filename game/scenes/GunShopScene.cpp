#include "game/scenes/GunShopScene.h"

#include "game/art/InterfacePictures.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/RewardAdWait.h"
#include "game/menus/BackKey.h"
#include "game/menus/BriefingLine.h"
#include "game/art/GunArt.h"
#include "game/menus/GunSelection.h"
#include "game/menus/GunShopFace.h"
#include "game/menus/GunTurntable.h"
#include "game/menus/MissionManager.h"
#include "game/menus/MoreCoinsWindow.h"
#include "game/scenes/BriefingTable.h"
#include "game/scenes/GunPictures.h"
#include "game/scenes/GunTable.h"
#include "game/scenes/AdWaitDialog.h"
#include "game/scenes/WidgetKit.h"
#include "game/state/WeaponInfo.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/media/AnimatorGraph.h"
#include "platform/engine/core/SceneRegistry.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/GameContract.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vector2;
using WidgetKit::AddButton;
using WidgetKit::AddLabel;
using WidgetKit::Style;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kLeft{0.0f, 0.5f};
constexpr Vector2 kRight{1.0f, 0.5f};
constexpr Vector2 kBottomLeft{0.0f, 0.0f};
constexpr Vector2 kBottomRight{1.0f, 0.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kTopCentre{0.5f, 1.0f};

constexpr float kMargin = WidgetKit::kSafeMargin;
constexpr float kBottomRow = 100.0f;
constexpr Vector2 kTab{220.0f, WidgetKit::kMinTouch};
constexpr Vector2 kGunButton{360.0f, WidgetKit::kMinTouch};
constexpr Vector2 kBox{400.0f, 340.0f};
constexpr Vector2 kModel{560.0f, 320.0f};
constexpr Vector2 kBar{380.0f, 36.0f};
// The turntable at the world's origin, seen from in front and a little above; the turntable
// moves the camera from its first place so that the table fills the "Guns" display area.
constexpr float kShownLength = 1.1f;  // metres
constexpr float kDiscBelow = 0.17f;   // metres
constexpr engine::Vector3 kCameraAt{0.2f, 0.42f, -2.7f};
constexpr float kCameraPitch = 8.0f;  // degrees, looking down
constexpr float kCameraFieldOfView = 40.0f;  // degrees, vertical

// A display box slides in on "Show" and out on "Hide".
std::shared_ptr<const engine::AnimatorGraph> BoxAnimations() {
    static const std::shared_ptr<const engine::AnimatorGraph> graph = [] {
        auto g = std::make_shared<engine::AnimatorGraph>();
        g->AddState({.name = "Shown", .length = 0.3f});
        g->AddState({.name = "Hidden", .length = 0.3f});
        g->AddTransition({.from = "Hidden", .to = "Shown", .trigger = "Show"});
        g->AddTransition({.from = "Shown", .to = "Hidden", .trigger = "Hide"});
        g->SetEntryState("Shown");
        return g;
    }();
    return graph;
}

engine::Image& AddStatBar(SceneObject& parent, const char* name, const char* caption, float y) {
    AddLabel(parent, std::string(name) + "Caption", kRight, {-kMargin - 560.0f, y}, caption,
             {.size = {220.0f, 60.0f}, .fontSize = WidgetKit::kSmallFont,
              .alignment = engine::TextAnchor::MiddleLeft});
    return WidgetKit::AddBar(parent, name, kRight, {-kMargin - kBar.x / 2.0f, y}, kBar,
                             WidgetKit::kPrimary, 0.0f);
}

// A lit panel behind the turntable, facing the camera, about the display area's size: the dark
// guns stand out against it by their outline, however the area is scaled.
constexpr engine::Vector3 kStageSize{1.2f, 0.7f, 0.02f};  // metres
constexpr float kStageBehind = 0.6f;      // metres behind the table's centre
constexpr float kStageRaise = 0.2f;      // metres above it
constexpr engine::render::Rgba kStageColour{0.33f, 0.39f, 0.41f, 1.0f};
// The shop's sun, brighter than a level's, and its fill on the faces turned away.
constexpr float kShopSun = 1.25f;
constexpr engine::render::Rgba kShopAmbient{0.62f, 0.64f, 0.66f, 1.0f};

void AddStage(engine::Scene& scene) {
    SceneObject& stage = scene.CreateObject("ShopStage");
    stage.GetTransform().SetPosition({0.0f, kStageRaise, kStageBehind});
    stage.GetTransform().SetRotation(engine::Quaternion::Euler(kCameraPitch, 0.0f, 0.0f));
    stage.AddComponent<engine::render::MeshRenderer>([](engine::render::MeshRenderer& r) {
        static const engine::render::MeshPtr mesh = engine::render::MeshBuilder()
            .Box(kStageSize, {.color = kStageColour})
            .Build("Shop Stage");
        r.mesh = mesh;
        r.material = GunArt::Material();
    });
}

// The selected gun's 3-D model turning on a dark disc, in front of the shop's camera: the
// camera sits so that the model shows over the "Guns" display area, left of the stat bars.
void AddTurntable(engine::Scene& scene, const std::vector<engine::Ref<SceneObject>>& displays,
                  engine::RectTransform& area) {
    SceneObject& view = scene.CreateObject("ShopCamera");
    view.GetTransform().SetPosition(kCameraAt);
    view.GetTransform().SetRotation(engine::Quaternion::Euler(kCameraPitch, 0.0f, 0.0f));
    view.AddComponent<engine::render::Camera>([](engine::render::Camera& camera) {
        camera.fieldOfView = kCameraFieldOfView;
        camera.clearFlags = engine::render::Camera::Clear::SolidColor;
        const engine::Color backdrop = WidgetKit::kBackdrop;
        camera.backgroundColor = {backdrop.r, backdrop.g, backdrop.b, 1.0f};
    });
    SceneObject& sun = scene.CreateObject("ShopLight");
    sun.GetTransform().SetRotation(engine::Quaternion::Euler(40.0f, 30.0f, 0.0f));
    sun.AddComponent<engine::render::Light>([](engine::render::Light& light) {
        light.intensity = kShopSun;
        light.ambient = kShopAmbient;
    });
    AddStage(scene);

    SceneObject& table = scene.CreateObject("Turntable");
    SceneObject& disc = table.CreateChild("Disc");
    disc.GetTransform().SetLocalPosition({0.0f, -kDiscBelow, 0.0f});
    disc.AddComponent<engine::render::MeshRenderer>([](engine::render::MeshRenderer& r) {
        static const engine::render::MeshPtr mesh = engine::render::MeshBuilder()
            .Cylinder(0.5f, 0.05f, 24, {.color = {0.2f, 0.26f, 0.28f, 1.0f}})
            .Cylinder(0.54f, 0.02f, 24, {.position = {0.0f, -0.03f, 0.0f}, .color = {0.95f, 0.55f, 0.16f, 1.0f}})
            .Build("Turntable Disc");
        r.mesh = mesh;
        r.material = GunArt::Material();
    });
    std::vector<engine::Ref<SceneObject>> models;
    for (int gun = 0; gun < GunTable::kGunCount; ++gun) {
        const engine::render::MeshPtr& mesh = GunArt::Model(gun);
        // Every gun shown at the same length across the table, its middle over the centre.
        const engine::Vector3 size = mesh->BoundsMax() - mesh->BoundsMin();
        const float scale = kShownLength / std::max({size.x, size.y, size.z, 0.01f});
        const engine::Vector3 middle = (mesh->BoundsMax() + mesh->BoundsMin()) * 0.5f;
        // Side on at the start of a turn, muzzle to the right.
        const engine::Quaternion sideOn = engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
        SceneObject& model = table.CreateChild("Gun" + std::to_string(gun));
        model.GetTransform().SetLocalScale({scale, scale, scale});
        model.GetTransform().SetLocalRotation(sideOn);
        model.GetTransform().SetLocalPosition(-(sideOn * middle) * scale);
        model.AddComponent<engine::render::MeshRenderer>([&mesh](engine::render::MeshRenderer& r) {
            r.mesh = mesh;
            r.material = GunArt::Material();
        });
        model.SetActive(gun == 0);
        models.emplace_back(model);
    }
    table.AddComponent<GunTurntable>([&](GunTurntable& turntable) {
        turntable.displays = displays;
        turntable.models = std::move(models);
        turntable.view = view;
        turntable.viewFieldOfView = kCameraFieldOfView;
        turntable.viewPitch = kCameraPitch;
        turntable.frame = area;
    });
}

// The buy button reads "BUY", a coin and the price; the price label stays the button's own
// caption, which the shop fills in.
constexpr Vector2 kBuyWord{130.0f, 90.0f};
constexpr float kBuyWordX = -130.0f;
constexpr float kBuyCoinX = -20.0f;
constexpr Vector2 kBuyCoin{60.0f, 60.0f};
constexpr Vector2 kBuyPrice{170.0f, 90.0f};
constexpr float kBuyPriceX = 110.0f;

engine::Text& DressBuyButton(engine::Button& buy) {
    SceneObject& face = buy.GetSceneObject();
    engine::Text& price = *face.FindChild("Caption")->GetComponent<engine::Text>();
    auto& priceFrame = *face.FindChild("Caption")->GetComponent<engine::RectTransform>();
    priceFrame.SetAnchoredPosition({kBuyPriceX, 0.0f});
    priceFrame.SetSizeDelta(kBuyPrice);
    price.SetAlignment(engine::TextAnchor::MiddleLeft);
    AddLabel(face, "BuyWord", kCentre, {kBuyWordX, 0.0f}, "BUY",
             {.size = kBuyWord, .fontSize = WidgetKit::kButtonFont})
        .SetFont(std::string(WidgetKit::kBoldFont));
    WidgetKit::AddIcon(face, "CoinIcon", InterfacePictures::kCoin, kCentre, {kBuyCoinX, 0.0f},
                       kBuyCoin);
    return price;
}

// The equip button: a padlock before the caption while the selected gun is not owned.
constexpr Vector2 kEquipLock{56.0f, 56.0f};
constexpr float kEquipLockX = -165.0f;

SceneObject& AddEquipLock(engine::Button& equip) {
    return WidgetKit::AddIcon(equip.GetSceneObject(), "LockIcon", InterfacePictures::kLock, kCentre,
                              {kEquipLockX, 0.0f}, kEquipLock, WidgetKit::kLightText)
        .GetSceneObject();
}

// The not-enough-coins notice: its title over how many coins are missing.
constexpr Vector2 kNotice{820.0f, 170.0f};
constexpr float kNoticeY = -250.0f;

struct Notice {
    SceneObject* root = nullptr;
    engine::Text* detail = nullptr;
};
Notice AddNotEnoughCoins(SceneObject& canvas) {
    SceneObject& notice = canvas.CreateChild("NotEnoughCoins");
    WidgetKit::Place(notice, kCentre, {0.0f, kNoticeY}, kNotice);
    notice.AddComponent<engine::Image>([](engine::Image& image) {
        image.SetColor(WidgetKit::kDanger);
        image.SetCornerRadius(WidgetKit::kButtonCorner);
        image.SetRaycastTarget(false);
    });
    AddLabel(notice, "Message", kCentre, {0.0f, 34.0f}, "Not enough coins!",
             {.size = {800.0f, 80.0f}, .fontSize = WidgetKit::kButtonFont})
        .SetFont(std::string(WidgetKit::kBoldFont));
    engine::Text& detail = AddLabel(notice, "Missing", kCentre, {0.0f, -42.0f}, "",
                                    {.size = {800.0f, 60.0f}, .fontSize = WidgetKit::kBodyFont});
    notice.SetActive(false);
    return {&notice, &detail};
}

}  // namespace

void GunShopScene::Build(engine::SceneBuildContext& build) {
    engine::Scene& scene = build.GetScene();
    GunPictures::AddTo(scene.GetEngine());
    SceneObject& canvas = WidgetKit::AddCanvas(scene, "Canvas", 0, 0.5f);
    // The backdrop is the shop camera's clear colour, behind the turntable.
    SceneObject& backdrop = canvas.CreateChild("Backdrop");
    WidgetKit::Stretch(backdrop);
    SceneObject& controller = scene.CreateObject("GunSelection");
    controller.AddComponent<BackKeyRouter>();

    engine::Button& back = WidgetKit::AddBackButton(canvas);
    // The balance ends at its coin, just left of the more-coins button, clear of the briefing.
    constexpr float kCoinAt = -kMargin - 420.0f - 24.0f - 44.0f;
    WidgetKit::AddIcon(canvas, "CoinIcon", InterfacePictures::kCoin, kTopRight, {kCoinAt, -105.0f},
                       {80.0f, 80.0f});
    engine::Text& coins =
        AddLabel(canvas, "TotalCoins", kTopRight, {kCoinAt - 40.0f - 12.0f - 160.0f, -105.0f}, "0",
                 {.size = {320.0f, 90.0f}, .fontSize = WidgetKit::kButtonFont,
                  .alignment = engine::TextAnchor::MiddleRight, .color = WidgetKit::kCoins});
    coins.SetFont(std::string(WidgetKit::kBoldFont));
    // More coins come from watching an ad: violet with the ad's icon, as on the main menu.
    engine::Button& moreCoins =
        AddButton(canvas, "MoreCoinsButton", {-kMargin - 210.0f, -105.0f}, "MORE COINS",
                  {.style = Style::RewardedAd, .anchor = kTopRight});

    // The stored level's briefing line, "Kill ..." over two lines.
    SceneObject& briefingObject = canvas.CreateChild("Briefing");
    WidgetKit::Place(briefingObject, kTopCentre, {0.0f, -105.0f}, {760.0f, 130.0f});
    engine::Text& briefingText = AddLabel(briefingObject, "MissionText", kCentre, {0.0f, 0.0f}, "",
                                          {.size = {760.0f, 130.0f}});
    briefingObject.AddComponent<MissionManager>([&](MissionManager& m) {
        m.MissionTextS = BriefingTable::KillLines();
        m.MissionText = briefingText;
    });
    briefingObject.AddComponent<BriefingLine>();

    // The guns on show, one at a time.
    SceneObject& models = canvas.CreateChild("Guns");
    WidgetKit::Place(models, kCentre, {-80.0f, 40.0f}, kModel);
    std::vector<engine::Ref<SceneObject>> guns;
    for (int gun = 0; gun < GunTable::kGunCount; ++gun) {
        const GunOffer& offer = GunTable::Of(gun);
        SceneObject& model = models.CreateChild("Gun" + std::to_string(gun));
        WidgetKit::Stretch(model);
        model.AddComponent<WeaponInfo>([&offer](WeaponInfo& info) {
            info.WeaponType = offer.category;
            info.weaponName = offer.name;
            info.Price = offer.price;
            info.Id = offer.id;
            info.Damage = offer.damage;
            info.MaxZoom = offer.zoom;
            info.Range = offer.range;
            info.ReloadSpeed = offer.reload;
        });
        guns.emplace_back(model);
    }
    AddTurntable(scene, guns, *models.GetComponent<engine::RectTransform>());

    // The selected gun's name, category and figures.
    // Low enough to clear the top row on a tall phone, where the screen is fewer units high.
    engine::Text& name = AddLabel(canvas, "GunName", kRight, {-kMargin - 300.0f, 268.0f}, "",
                                  {.size = {600.0f, 80.0f}, .fontSize = WidgetKit::kButtonFont});
    name.SetFont(std::string(WidgetKit::kBoldFont));
    engine::Text& category =
        AddLabel(canvas, "GunCategory", kRight, {-kMargin - 300.0f, 196.0f}, "",
                 {.size = {600.0f, 60.0f}, .color = WidgetKit::kLightText});
    engine::Image& damage = AddStatBar(canvas, "GunDamage", "DAMAGE", 120.0f);
    engine::Image& zoom = AddStatBar(canvas, "GunZoom", "ZOOM", 40.0f);
    engine::Image& range = AddStatBar(canvas, "GunRange", "RANGE", -40.0f);
    engine::Image& reload = AddStatBar(canvas, "GunReload", "RELOAD", -120.0f);

    // The display boxes of two guns each, and their tabs along the bottom.
    std::vector<engine::Ref<engine::Button>> gunButtons;
    std::vector<engine::Ref<engine::Animator>> boxes;
    std::vector<engine::Ref<engine::Button>> tabs;
    for (int box = 0; box < kBoxes; ++box) {
        SceneObject& panel = canvas.CreateChild("GunShowBox" + std::to_string(box));
        WidgetKit::Place(panel, kLeft, {kMargin + kBox.x / 2.0f, 40.0f}, kBox);
        panel.AddComponent<engine::Image>([](engine::Image& image) {
            image.SetColor(WidgetKit::kPanel);
            image.SetSprite(std::string(InterfacePictures::kPanelFrame));
            image.SetCornerRadius(WidgetKit::kPanelCorner);
        });
        for (int slot = 0; slot < 2; ++slot) {
            const int gun = 2 * box + slot;
            gunButtons.emplace_back(AddButton(panel, "GunButton" + std::to_string(gun),
                                              {0.0f, slot == 0 ? 77.0f : -77.0f},
                                              GunTable::Of(gun).name,
                                              {.style = Style::Secondary, .size = kGunButton,
                                               .fontSize = WidgetKit::kSmallFont}));
        }
        boxes.emplace_back(panel.AddComponent<engine::Animator>(
            [](engine::Animator& animator) { animator.SetGraph(BoxAnimations()); }));
        panel.SetActive(box == 0);
        tabs.emplace_back(AddButton(
            canvas, "BoxButton" + std::to_string(box),
            {kMargin + kTab.x / 2.0f + static_cast<float>(box) * (kTab.x + WidgetKit::kGap),
             kBottomRow},
            GunTable::BoxName(box),
            {.style = Style::Secondary, .size = kTab, .anchor = kBottomLeft,
             .fontSize = WidgetKit::kSmallFont}));
        // Two categories, one a line; a long one shrinks to its tab.
        engine::Text& tabName =
            *tabs.back()->GetSceneObject().FindChild("Caption")->GetComponent<engine::Text>();
        tabName.SetBestFit(true);
        tabName.SetMinSize(WidgetKit::kSmallFont - 2);
    }

    // Buy or play, and the equip button that stays greyed: equipping is selecting.
    engine::Button& buy = AddButton(canvas, "BuyButton", {-kMargin - 210.0f, kBottomRow}, "",
                                    {.anchor = kBottomRight});
    engine::Text& price = DressBuyButton(buy);
    engine::Button& play = AddButton(canvas, "PlayButton", {-kMargin - 210.0f, kBottomRow}, "PLAY",
                                     {.anchor = kBottomRight});
    engine::Button& equip =
        AddButton(canvas, "EquipButton", {-kMargin - 210.0f, kBottomRow + 154.0f}, "EQUIPPED",
                  {.style = Style::Secondary, .anchor = kBottomRight});
    equip.SetInteractable(false);
    SceneObject& equipLock = AddEquipLock(equip);

    // The not-enough-coins notice: it goes by itself after a few seconds.
    const Notice notEnough = AddNotEnoughCoins(canvas);
    SceneObject& notice = *notEnough.root;

    // The more-coins window: 500 coins for a rewarded ad.
    WidgetKit::Dialog window =
        WidgetKit::AddDialog(canvas, "MoreCoinsWindow", "MORE COINS", {1100.0f, 640.0f});
    window.root->SetTag(shooter::contract::tags::MoreCoinsWindow);
    window.root->AddComponent<MoreCoinsWindow>();
    AddLabel(*window.box, "Offer", kCentre, {0.0f, 40.0f}, "Watch an ad for 500 coins",
             {.size = {900.0f, 80.0f}, .color = WidgetKit::kCoins});
    engine::Button& watch = AddButton(*window.box, "WatchAdButton", {0.0f, -160.0f}, "WATCH",
                                      {.style = Style::RewardedAd});
    engine::Button& closeWindow = WidgetKit::AddCloseButton(*window.box);
    window.root->SetActive(false);

    // The rewarded-ad dialog, then the loading overlay over everything.
    RewardAdWait& dialog = AddAdWaitDialog(canvas);

    SceneObject& loading = WidgetKit::AddScreen(canvas, "LoadingScreen", "LOADING");
    engine::Image& loadingFill = WidgetKit::AddBar(loading, "LoadingBar", kCentre, {0.0f, -120.0f},
                                                   {1100.0f, 48.0f}, WidgetKit::kPrimary, 0.0f);
    loading.SetActive(false);

    GunSelection& shop = controller.AddComponent<GunSelection>([&](GunSelection& s) {
        s.LoadingScreen = loading;
        s.buttons = gunButtons;
        s.guns = guns;
        s.AdsPrefab = dialog;
        s.LoadingFill = loadingFill;
        s.BuyButton = buy.GetSceneObject();
        s.NotEnoughCoins = notice;
        s.PlayButtonb = play.GetSceneObject();
        s.BuyText = price;
        s.TotalCoins = coins;
        s.GunCategory = category;
        s.GunName = name;
        s.GunShowBoxes = boxes;
        s.BoxShowButtons = tabs;
        s.EquipButton = equip;
        s.GunDamage = damage;
        s.GunZoom = zoom;
        s.GunRange = range;
        s.GunReload = reload;
    });
    controller.AddComponent<GunShopFace>([&](GunShopFace& face) {
        face.Shop = shop;
        face.EquipCaption = *equip.GetSceneObject().FindChild("Caption")->GetComponent<engine::Text>();
        face.EquipFace = *equip.GetSceneObject().GetComponent<engine::Image>();
        face.EquipLock = equipLock;
        face.NoticeDetail = *notEnough.detail;
    });
    back.onClick.AddSceneListener(shop, &GunSelection::BackButton);
    buy.onClick.AddSceneListener(shop, &GunSelection::BuyGun);
    play.onClick.AddSceneListener(shop, &GunSelection::PlayButton);
    watch.onClick.AddSceneListener(shop, &GunSelection::MoreCoins);
    engine::Ref<SceneObject> windowRoot = *window.root;
    auto setWindow = [windowRoot](bool shown) {
        return [windowRoot, shown] {
            if (SceneObject* w = windowRoot.Get()) {
                w->SetActive(shown);
            }
        };
    };
    moreCoins.onClick.AddSceneListener(setWindow(true));
    closeWindow.onClick.AddSceneListener(setWindow(false));
}

}  // namespace game
