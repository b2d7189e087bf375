#include "game/scenes/GunShopScene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/RewardAdWait.h"
#include "game/art/GunArt.h"
#include "game/art/InterfacePictures.h"
#include "game/content/BriefingTable.h"
#include "game/content/GameSizes.h"
#include "game/content/GunTable.h"
#include "game/menus/BackKey.h"
#include "game/menus/BriefingLine.h"
#include "game/menus/GunSelection.h"
#include "game/menus/GunShopFace.h"
#include "game/menus/GunTurntable.h"
#include "game/menus/MissionManager.h"
#include "game/menus/MoreCoinsWindow.h"
#include "game/scenes/AdWaitDialog.h"
#include "game/scenes/GunPictures.h"
#include "game/scenes/WidgetKit.h"
#include "game/state/WeaponInfo.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/SceneRegistry.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/media/AnimatorGraph.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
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

// The shop's canvas matches width and height evenly.
constexpr float kCanvasMatch = 0.5f;
constexpr float kMargin = WidgetKit::kSafeMargin;
constexpr float kBottomRow = 100.0f;
// Five tabs and their gaps leave room for the buy button on a tablet's narrower screen.
constexpr Vector2 kTab{190.0f, WidgetKit::kMinTouch};
constexpr float kTabPadding = 6.0f;
constexpr Vector2 kGunButton{360.0f, WidgetKit::kMinTouch};
constexpr Vector2 kBox{400.0f, 340.0f};
constexpr Vector2 kModel{560.0f, 320.0f};
constexpr Vector2 kBar{380.0f, 36.0f};
// The turntable at the world's origin, seen from in front and a little above; the turntable
// moves the camera from its first place so that the table fills the "Guns" display area.
constexpr float kShownLength = 1.1f;  // metres
constexpr float kDiscBelow = 0.17f;   // metres
// From 2.7 m away, 8 degrees of pitch drop the line of sight by about 0.38 m, so from a height of
// 0.42 m the camera looks about 0.04 m above the origin, where the models are centred.
constexpr engine::Vector3 kCameraAt{0.2f, 0.42f, -2.7f};
constexpr float kCameraPitch = 8.0f;  // degrees, looking down
constexpr float kCameraFieldOfView = 40.0f;  // degrees, vertical

// A display box slides in on "Show" and out on "Hide".
std::shared_ptr<const engine::AnimatorGraph> BoxAnimations() {
    // One graph serves all five boxes and later builds of the scene. It holds only states and
    // transitions; the playing state belongs to the Animator on a box.
    static const std::shared_ptr<const engine::AnimatorGraph> graph = [] {
        auto g = std::make_shared<engine::AnimatorGraph>();
        g->AddState({.name = "Shown", .length = 0.3f});
        g->AddState({.name = "Hidden", .length = 0.3f});
        g->AddTransition({.from = "Hidden", .to = "Shown", .trigger = "Show"});
        g->AddTransition({.from = "Shown", .to = "Hidden", .trigger = "Hide"});
        // Entering at "Shown" lets the first box stand in place from the start without a "Show"
        // trigger. The state names and triggers are matched as text, so a renamed one must change
        // everywhere it is used.
        g->SetEntryState("Shown");
        return g;
    }();
    return graph;
}

// A stat's caption stands over its bar, both in the right column, so neither reaches into the
// turntable's display area on a narrower screen (a tablet).
constexpr float kStatCaptionAbove = 24.0f;
constexpr float kStatBarBelow = 16.0f;
constexpr float kStatCaptionHigh = 40.0f;

engine::Image& AddStatBar(SceneObject& parent, const char* name, const char* caption, float y) {
    const float x = -kMargin - kBar.x / 2.0f;
    AddLabel(parent, std::string(name) + "Caption", kRight, {x, y + kStatCaptionAbove}, caption,
             {.size = {kBar.x, kStatCaptionHigh}, .fontSize = WidgetKit::kSmallFont,
              .alignment = engine::TextAnchor::MiddleLeft});
    return WidgetKit::AddBar(parent, name, kRight, {x, y - kStatBarBelow}, kBar,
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
    for (int gun = 0; gun < GameSizes::kGuns; ++gun) {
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

// The top row: back, the coin balance and more coins. The balance ends at its coin, just left
// of the more-coins button, clear of the briefing.
constexpr float kTopRowY = -105.0f;
constexpr Vector2 kMoreCoinsButton{420.0f, WidgetKit::kMinTouch};
constexpr float kCoinAt = -kMargin - kMoreCoinsButton.x - WidgetKit::kGap - 44.0f;
constexpr Vector2 kCoinIcon{80.0f, 80.0f};
constexpr Vector2 kBalance{320.0f, 90.0f};
// The right column: the gun's name and category over its stat bars; buy, play and equip at
// the bottom right.
constexpr float kFiguresX = -kMargin - 300.0f;
constexpr float kRightButtonX = -kMargin - kMoreCoinsButton.x / 2.0f;
constexpr float kEquipAbove = 154.0f;
// The display boxes, one shown at a time, each with two gun buttons one over the other.
constexpr int kGunsPerBox = 2;
constexpr float kGunButtonY = 77.0f;

struct TopRow {
    engine::Button* back = nullptr;
    engine::Text* coins = nullptr;
    engine::Button* moreCoins = nullptr;
};

TopRow AddTopRow(SceneObject& canvas) {
    TopRow row;
    row.back = &WidgetKit::AddBackButton(canvas);
    WidgetKit::AddIcon(canvas, "CoinIcon", InterfacePictures::kCoin, kTopRight, {kCoinAt, kTopRowY},
                       kCoinIcon);
    const float balanceX = kCoinAt - kCoinIcon.x / 2.0f - 12.0f - kBalance.x / 2.0f;
    row.coins = &AddLabel(canvas, "TotalCoins", kTopRight, {balanceX, kTopRowY}, "0",
                          {.size = kBalance, .fontSize = WidgetKit::kButtonFont,
                           .alignment = engine::TextAnchor::MiddleRight, .color = WidgetKit::kCoins});
    row.coins->SetFont(std::string(WidgetKit::kBoldFont));
    // More coins come from watching an ad: violet with the ad's icon, as on the main menu.
    row.moreCoins = &AddButton(canvas, "MoreCoinsButton", {kRightButtonX, kTopRowY}, "MORE COINS",
                               {.style = Style::RewardedAd, .anchor = kTopRight});
    return row;
}

// The stored level's briefing line, "Kill ..." over two lines, just right of the back button:
// a narrow screen (a tablet) has no room for it between the back button and the balance when
// it stands in the middle.
constexpr Vector2 kBriefingLine{560.0f, 130.0f};
constexpr float kBriefingX = kMargin + WidgetKit::kIconButton.x + 2.0f * WidgetKit::kGap;

void AddBriefing(SceneObject& canvas) {
    SceneObject& briefingObject = canvas.CreateChild("Briefing");
    WidgetKit::PlacePivot(briefingObject, {0.0f, 1.0f}, {0.0f, 0.5f}, {kBriefingX, kTopRowY},
                          kBriefingLine);
    engine::Text& briefingText =
        AddLabel(briefingObject, "MissionText", kCentre, {0.0f, 0.0f}, "",
                 {.size = kBriefingLine, .alignment = engine::TextAnchor::MiddleLeft});
    briefingObject.AddComponent<MissionManager>([&](MissionManager& m) {
        m.MissionTextS = BriefingTable::KillLines();
        m.MissionText = briefingText;
    });
    briefingObject.AddComponent<BriefingLine>();
}

// The guns on show, one at a time: each gun's record, and its model on the turntable.
std::vector<engine::Ref<SceneObject>> AddGunsOnShow(engine::Scene& scene, SceneObject& canvas) {
    SceneObject& models = canvas.CreateChild("Guns");
    WidgetKit::Place(models, kCentre, {-80.0f, 40.0f}, kModel);
    std::vector<engine::Ref<SceneObject>> guns;
    for (int gun = 0; gun < GameSizes::kGuns; ++gun) {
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
    return guns;
}

// The selected gun's name, category and figures. The name sits low enough to clear the top
// row on a tall phone, where the screen is fewer units high.
struct GunFigures {
    engine::Text* name = nullptr;
    engine::Text* category = nullptr;
    engine::Image* damage = nullptr;
    engine::Image* zoom = nullptr;
    engine::Image* range = nullptr;
    engine::Image* reload = nullptr;
};

GunFigures AddGunFigures(SceneObject& canvas) {
    GunFigures f;
    f.name = &AddLabel(canvas, "GunName", kRight, {kFiguresX, 268.0f}, "",
                       {.size = {600.0f, 80.0f}, .fontSize = WidgetKit::kButtonFont});
    f.name->SetFont(std::string(WidgetKit::kBoldFont));
    f.category = &AddLabel(canvas, "GunCategory", kRight, {kFiguresX, 196.0f}, "",
                           {.size = {600.0f, 60.0f}, .color = WidgetKit::kLightText});
    f.damage = &AddStatBar(canvas, "GunDamage", "DAMAGE", 120.0f);
    f.zoom = &AddStatBar(canvas, "GunZoom", "ZOOM", 40.0f);
    f.range = &AddStatBar(canvas, "GunRange", "RANGE", -40.0f);
    f.reload = &AddStatBar(canvas, "GunReload", "RELOAD", -120.0f);
    return f;
}

// The display boxes of two guns each, and their tabs along the bottom.
struct DisplayBoxes {
    std::vector<engine::Ref<engine::Button>> gunButtons;
    std::vector<engine::Ref<engine::Animator>> boxes;
    std::vector<engine::Ref<engine::Button>> tabs;
};

DisplayBoxes AddDisplayBoxes(SceneObject& canvas) {
    DisplayBoxes made;
    for (int box = 0; box < GunShopScene::kBoxes; ++box) {
        SceneObject& panel = canvas.CreateChild("GunShowBox" + std::to_string(box));
        WidgetKit::Place(panel, kLeft, {kMargin + kBox.x / 2.0f, 40.0f}, kBox);
        panel.AddComponent<engine::Image>([](engine::Image& image) {
            image.SetColor(WidgetKit::kPanel);
            image.SetSprite(std::string(InterfacePictures::kPanelFrame));
            image.SetCornerRadius(WidgetKit::kPanelCorner);
        });
        for (int slot = 0; slot < kGunsPerBox; ++slot) {
            const int gun = kGunsPerBox * box + slot;
            made.gunButtons.emplace_back(AddButton(panel, "GunButton" + std::to_string(gun),
                                                   {0.0f, slot == 0 ? kGunButtonY : -kGunButtonY},
                                                   GunTable::Of(gun).name,
                                                   {.style = Style::Secondary, .size = kGunButton,
                                                    .fontSize = WidgetKit::kSmallFont}));
        }
        made.boxes.emplace_back(panel.AddComponent<engine::Animator>(
            [](engine::Animator& animator) { animator.SetGraph(BoxAnimations()); }));
        panel.SetActive(box == 0);
        made.tabs.emplace_back(AddButton(
            canvas, "BoxButton" + std::to_string(box),
            {kMargin + kTab.x / 2.0f + static_cast<float>(box) * (kTab.x + WidgetKit::kGap),
             kBottomRow},
            GunTable::BoxName(box),
            {.style = Style::Secondary, .size = kTab, .anchor = kBottomLeft,
             .fontSize = WidgetKit::kSmallFont}));
        // Two categories, one a line, across nearly the whole tab; a long one shrinks to it.
        SceneObject& caption = *made.tabs.back()->GetSceneObject().FindChild("Caption");
        caption.GetComponent<engine::RectTransform>()->SetSizeDelta(
            {kTab.x - 2.0f * kTabPadding, kTab.y});
        engine::Text& tabName = *caption.GetComponent<engine::Text>();
        tabName.SetBestFit(true);
        tabName.SetMinSize(WidgetKit::kSmallFont - 2);
        tabName.SetWrap(false);
    }
    return made;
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

// The not-enough-coins notice: its title over how many coins are missing, over the foot of
// the turntable and clear of the tabs on a tall phone.
constexpr Vector2 kNotice{820.0f, 170.0f};
constexpr float kNoticeY = -200.0f;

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

// Buy or play, and the equip button that stays greyed: equipping is selecting.
struct BuyOrPlay {
    engine::Button* buy = nullptr;
    engine::Text* price = nullptr;
    engine::Button* play = nullptr;
    engine::Button* equip = nullptr;
    SceneObject* equipLock = nullptr;
};

BuyOrPlay AddBuyOrPlay(SceneObject& canvas) {
    BuyOrPlay b;
    b.buy = &AddButton(canvas, "BuyButton", {kRightButtonX, kBottomRow}, "", {.anchor = kBottomRight});
    b.price = &DressBuyButton(*b.buy);
    b.play = &AddButton(canvas, "PlayButton", {kRightButtonX, kBottomRow}, "PLAY",
                        {.anchor = kBottomRight});
    b.equip = &AddButton(canvas, "EquipButton", {kRightButtonX, kBottomRow + kEquipAbove}, "EQUIPPED",
                         {.style = Style::Secondary, .anchor = kBottomRight});
    b.equip->SetInteractable(false);
    b.equipLock = &AddEquipLock(*b.equip);
    return b;
}

// The more-coins window: coins for a rewarded ad. The more-coins button opens it, its close
// button closes it.
engine::Button& AddMoreCoinsWindow(SceneObject& canvas, engine::Button& opener) {
    WidgetKit::Dialog window =
        WidgetKit::AddDialog(canvas, "MoreCoinsWindow", "MORE COINS", {1100.0f, 640.0f});
    window.root->SetTag(shooter::contract::tags::MoreCoinsWindow);
    window.root->AddComponent<MoreCoinsWindow>();
    AddLabel(*window.box, "Offer", kCentre, {0.0f, 40.0f},
             engine::Format("Watch an ad for {} coins", GameSizes::kRewardedAdCoins),
             {.size = {900.0f, 80.0f}, .color = WidgetKit::kCoins});
    engine::Button& watch = AddButton(*window.box, "WatchAdButton", {0.0f, -160.0f}, "WATCH",
                                      {.style = Style::RewardedAd});
    engine::Button& closeWindow = WidgetKit::AddCloseButton(*window.box);
    window.root->SetActive(false);
    engine::Ref<SceneObject> windowRoot = *window.root;
    auto setWindow = [windowRoot](bool shown) {
        return [windowRoot, shown] {
            if (SceneObject* w = windowRoot.Get()) {
                w->SetActive(shown);
            }
        };
    };
    opener.onClick.AddSceneListener(setWindow(true));
    closeWindow.onClick.AddSceneListener(setWindow(false));
    return watch;
}

// The buttons' words follow what the shop decided: equipped, owned or locked, coins missing.
void AddShopFace(SceneObject& controller, GunSelection& shop, const BuyOrPlay& buyOrPlay,
                 engine::Text& missing) {
    controller.AddComponent<GunShopFace>([&](GunShopFace& face) {
        SceneObject& equip = buyOrPlay.equip->GetSceneObject();
        face.Shop = shop;
        face.EquipCaption = *equip.FindChild("Caption")->GetComponent<engine::Text>();
        face.EquipFace = *equip.GetComponent<engine::Image>();
        face.EquipLock = *buyOrPlay.equipLock;
        face.NoticeDetail = missing;
    });
}

}  // namespace

void GunShopScene::Build(engine::SceneBuildContext& build) {
    engine::Scene& scene = build.GetScene();
    GunPictures::AddTo(scene.GetEngine());
    SceneObject& canvas = WidgetKit::AddCanvas(scene, "Canvas", 0, kCanvasMatch);
    // The backdrop is the shop camera's clear colour, behind the turntable.
    SceneObject& backdrop = canvas.CreateChild("Backdrop");
    WidgetKit::Stretch(backdrop);
    SceneObject& controller = scene.CreateObject("GunSelection");
    controller.AddComponent<BackKeyRouter>();
    const TopRow top = AddTopRow(canvas);
    AddBriefing(canvas);
    const std::vector<engine::Ref<SceneObject>> guns = AddGunsOnShow(scene, canvas);
    const GunFigures figures = AddGunFigures(canvas);
    const DisplayBoxes boxes = AddDisplayBoxes(canvas);
    const BuyOrPlay buyOrPlay = AddBuyOrPlay(canvas);
    const Notice notEnough = AddNotEnoughCoins(canvas);
    SceneObject& notice = *notEnough.root;
    engine::Button& watch = AddMoreCoinsWindow(canvas, *top.moreCoins);
    // The rewarded-ad dialog, then the loading overlay over everything.
    RewardAdWait& dialog = AddAdWaitDialog(canvas);
    SceneObject& loading = WidgetKit::AddScreen(canvas, "LoadingScreen", "LOADING");
    engine::Image& loadingFill = WidgetKit::AddBar(loading, "LoadingBar", kCentre, {0.0f, -120.0f},
                                                   {1100.0f, 48.0f}, WidgetKit::kPrimary, 0.0f);
    loading.AddComponent<BackKey>();  // while the level loads, the back key waits
    loading.SetActive(false);

    GunSelection& shop = controller.AddComponent<GunSelection>([&](GunSelection& s) {
        s.LoadingScreen = loading;
        s.buttons = boxes.gunButtons;
        s.guns = guns;
        s.AdsPrefab = dialog;
        s.LoadingFill = loadingFill;
        s.BuyButton = buyOrPlay.buy->GetSceneObject();
        s.NotEnoughCoins = notice;
        s.PlayButtonb = buyOrPlay.play->GetSceneObject();
        s.BuyText = *buyOrPlay.price;
        s.TotalCoins = *top.coins;
        s.GunCategory = *figures.category;
        s.GunName = *figures.name;
        s.GunShowBoxes = boxes.boxes;
        s.BoxShowButtons = boxes.tabs;
        s.EquipButton = *buyOrPlay.equip;
        s.GunDamage = *figures.damage;
        s.GunZoom = *figures.zoom;
        s.GunRange = *figures.range;
        s.GunReload = *figures.reload;
    });
    AddShopFace(controller, shop, buyOrPlay, *notEnough.detail);
    top.back->onClick.AddSceneListener(shop, &GunSelection::BackButton);
    buyOrPlay.buy->onClick.AddSceneListener(shop, &GunSelection::BuyGun);
    buyOrPlay.play->onClick.AddSceneListener(shop, &GunSelection::PlayButton);
    watch.onClick.AddSceneListener(shop, &GunSelection::MoreCoins);
}

}  // namespace game
