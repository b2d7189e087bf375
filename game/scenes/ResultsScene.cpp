#include "game/scenes/ResultsScene.h"

#include <string>

#include "game/ads/Fake_Loading_Ad.h"
#include "game/art/InterfacePictures.h"
#include "game/ads/RewardAdWait.h"
#include "game/gameplay/GameWinManager.h"
#include "game/gameplay/MissionSummary.h"
#include "game/menus/BackKey.h"
#include "game/menus/GunsToUnlockWithRewarded.h"
#include "game/menus/MissionManagerNew.h"
#include "game/scenes/BriefingTable.h"
#include "game/scenes/GunPictures.h"
#include "game/scenes/GunTable.h"
#include "game/scenes/AdWaitDialog.h"
#include "game/scenes/WidgetKit.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/SceneRegistry.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vector2;
using WidgetKit::AddButton;
using WidgetKit::AddDialog;
using WidgetKit::AddLabel;
using WidgetKit::Style;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kDialogBox{1400.0f, 860.0f};
constexpr Vector2 kPicture{256.0f, 256.0f};
// A gun lies long and thin in its square picture: shown larger, it reads at a glance.
constexpr Vector2 kGunPicture{400.0f, 400.0f};

engine::Image& AddPicture(SceneObject& parent, std::string name, Vector2 position,
                          std::string sprite, Vector2 size = kPicture) {
    SceneObject& object = parent.CreateChild(std::move(name));
    WidgetKit::Place(object, kCentre, position, size);
    return object.AddComponent<engine::Image>([&sprite](engine::Image& image) {
        image.SetSprite(std::move(sprite));
        image.SetRaycastTarget(false);
    });
}

// A bar under "Loading" on a full-screen screen of its own: opaque, so no dialog's words show
// through its title, and the back key does nothing while it runs. Hidden until shown.
struct LoadingPanel {
    SceneObject* panel = nullptr;
    engine::Image* fill = nullptr;
};
LoadingPanel AddLoadingPanel(SceneObject& parent, std::string name, std::string title) {
    SceneObject& panel = WidgetKit::AddScreen(parent, std::move(name), std::move(title));
    panel.AddComponent<BackKey>();
    engine::Image& fill = WidgetKit::AddBar(panel, "LoadingBar", kCentre, {0.0f, -120.0f},
                                            {1100.0f, 48.0f}, WidgetKit::kPrimary, 0.0f);
    panel.SetActive(false);
    return {&panel, &fill};
}

// The mission's figures along the bottom of a dialog's box, under its buttons: three columns,
// each a caption over its value.
constexpr float kStatsColumn = 444.0f;
constexpr float kStatsCaptionY = -318.0f;
constexpr float kStatsValueY = -372.0f;
constexpr Vector2 kStatsCaption{400.0f, 44.0f};
constexpr Vector2 kStatsValue{400.0f, 64.0f};

struct StatsRow {
    engine::Text* kills = nullptr;
    engine::Text* time = nullptr;
    engine::Text* accuracy = nullptr;
};
StatsRow AddStatsRow(SceneObject& box, const char* timeCaption) {
    StatsRow row;
    const struct {
        const char* name;
        const char* caption;
        float x;
        engine::Text** value;
    } columns[] = {{"Kills", "KILLS", -kStatsColumn, &row.kills},
                   {"Time", timeCaption, 0.0f, &row.time},
                   {"Accuracy", "ACCURACY", kStatsColumn, &row.accuracy}};
    for (const auto& column : columns) {
        AddLabel(box, std::string(column.name) + "Caption", kCentre, {column.x, kStatsCaptionY},
                 column.caption,
                 {.size = kStatsCaption, .fontSize = WidgetKit::kSmallFont,
                  .color = WidgetKit::kLightText});
        engine::Text& value =
            AddLabel(box, std::string(column.name) + "Value", kCentre, {column.x, kStatsValueY},
                     "", {.size = kStatsValue, .fontSize = WidgetKit::kButtonFont});
        value.SetFont(std::string(WidgetKit::kBoldFont));
        *column.value = &value;
    }
    return row;
}

void AddMissionSummary(SceneObject& controller, const StatsRow& win, const StatsRow& loss) {
    controller.AddComponent<MissionSummary>([&](MissionSummary& m) {
        m.Kills = {*win.kills, *loss.kills};
        m.TimeTaken = {*win.time};
        m.TimeLeft = {*loss.time};
        m.Accuracy = {*win.accuracy, *loss.accuracy};
    });
}

}  // namespace

void ResultsScene::Build(engine::SceneBuildContext& build) {
    engine::Scene& scene = build.GetScene();
    GunPictures::AddTo(scene.GetEngine());
    SceneObject& canvas = WidgetKit::AddCanvas(scene, "Canvas", 0, 0.5f);
    SceneObject& controller = scene.CreateObject("GameWinManager");
    controller.AddComponent<BackKeyRouter>();
    // The jungle at dusk behind the dialogs, as behind the main menu: no screen of the game
    // stands on black.
    SceneObject& backdrop = canvas.CreateChild("Backdrop");
    WidgetKit::Stretch(backdrop);
    backdrop.AddComponent<engine::Image>([](engine::Image& i) {
        i.SetSprite(std::string(InterfacePictures::kMenuBackdrop));
        i.SetRaycastTarget(false);
    });

    // Win dialog: the counted reward, the doubling for an ad and the three ways on.
    WidgetKit::Dialog win = AddDialog(canvas, "GameWinDialoug", "MISSION COMPLETE", kDialogBox);
    AddLabel(*win.box, "RewardCaption", kCentre, {0.0f, 190.0f}, "REWARD");
    engine::Text& rewardCoins =
        AddLabel(*win.box, "RewardCoins", kCentre, {0.0f, 100.0f}, "0",
                 {.size = {600.0f, 110.0f}, .fontSize = WidgetKit::kTitleFont,
                  .color = WidgetKit::kCoins});
    engine::Button& doubleCoins = AddButton(*win.box, "DoubleCoinsButton", {0.0f, -40.0f},
                                            "DOUBLE COINS", {.style = Style::RewardedAd,
                                                                 .size = {620.0f, 130.0f}});
    engine::Button& next = AddButton(*win.box, "NextLevelButton", {0.0f, -200.0f}, "NEXT");
    engine::Button& winRestart = AddButton(*win.box, "RestartButton", {-444.0f, -200.0f},
                                           "RESTART", {.style = Style::Secondary});
    engine::Button& winMenu = AddButton(*win.box, "MainMenuButton", {444.0f, -200.0f},
                                        "MAIN MENU", {.style = Style::Secondary});
    const StatsRow winStats = AddStatsRow(*win.box, "TIME");

    // Loss dialog.
    WidgetKit::Dialog loss = AddDialog(canvas, "GameOverDialoug", "MISSION FAILED", kDialogBox);
    AddLabel(*loss.box, "Message", kCentre, {0.0f, 100.0f}, "The creatures got away this time.",
             {.size = {1000.0f, 80.0f}});
    engine::Button& lossRestart =
        AddButton(*loss.box, "RestartButton", {-230.0f, -160.0f}, "RESTART");
    engine::Button& lossMenu = AddButton(*loss.box, "MainMenuButton", {230.0f, -160.0f},
                                         "MAIN MENU", {.style = Style::Secondary});
    const StatsRow lossStats = AddStatsRow(*loss.box, "TIME LEFT");
    AddMissionSummary(controller, winStats, lossStats);
    loss.root->SetActive(false);

    // The rewarded gun offer, over the win dialog.
    WidgetKit::Dialog offer = AddDialog(canvas, "UnlockWithRewardGuns", "A NEW GUN", kDialogBox);
    SceneObject& claim = offer.box->CreateChild("RewardClaimPanel");
    WidgetKit::Stretch(claim);
    std::vector<engine::Ref<engine::Image>> gunImages;
    for (int gun = 0; gun < GunTable::kGunCount; ++gun) {
        const GunOffer& offered = GunTable::Of(gun);
        engine::Image& picture =
            AddPicture(claim, "Gun" + std::to_string(gun), {0.0f, 120.0f}, offered.picture,
                       kGunPicture);
        AddLabel(picture.GetSceneObject(), "Name", kCentre, {0.0f, -170.0f}, offered.name,
                 {.size = {800.0f, 70.0f}});
        picture.GetSceneObject().SetActive(false);
        gunImages.emplace_back(picture);
    }
    engine::Button& unlock = AddButton(claim, "UnlockGunButton", {-230.0f, -250.0f},
                                       "GET IT FREE", {.style = Style::RewardedAd});
    engine::Button& decline = AddButton(claim, "NoThanksButton", {230.0f, -250.0f}, "NO THANKS",
                                        {.style = Style::Secondary});
    SceneObject& success = offer.box->CreateChild("RewardSuccessPanel");
    WidgetKit::Stretch(success);
    AddLabel(success, "Message", kCentre, {0.0f, 60.0f}, "The gun is yours!",
             {.size = {900.0f, 90.0f}, .fontSize = WidgetKit::kTitleFont,
              .color = WidgetKit::kSuccess});
    engine::Button& successContinue =
        AddButton(success, "ContinueButton", {0.0f, -200.0f}, "CONTINUE");
    success.SetActive(false);
    offer.root->SetActive(false);

    // The one-time gun prize.
    WidgetKit::Dialog prize = AddDialog(canvas, "RewardScreen", "YOUR PRIZE", kDialogBox);
    const GunOffer& prizeGun = GunTable::Of(GameWinManager::kPrizeGun);
    AddPicture(*prize.box, "PrizeGun", {0.0f, 100.0f}, prizeGun.picture, kGunPicture);
    AddLabel(*prize.box, "PrizeName", kCentre, {0.0f, -80.0f}, prizeGun.name,
             {.size = {800.0f, 80.0f}, .color = WidgetKit::kCoins});
    engine::Button& claimPrize = AddButton(*prize.box, "ClaimButton", {0.0f, -230.0f}, "CLAIM");
    prize.root->SetActive(false);

    // The next level's briefing, then its loading overlay.
    WidgetKit::Dialog briefing = AddDialog(canvas, "MissionDialoug", "MISSION", kDialogBox);
    std::vector<engine::Ref<SceneObject>> slots;
    std::vector<engine::Ref<engine::Text>> texts;
    for (int slot = 0; slot < BriefingTable::kSlots; ++slot) {
        const float x = (static_cast<float>(slot) - 1.0f) * 400.0f;
        SceneObject& object = briefing.box->CreateChild("Target" + std::to_string(slot));
        WidgetKit::Place(object, kCentre, {x, 80.0f}, {360.0f, 360.0f});
        AddPicture(object, "Picture", {0.0f, 40.0f}, "");
        texts.emplace_back(AddLabel(*briefing.box, "TargetText" + std::to_string(slot), kCentre,
                                    {x, -160.0f}, "", {.size = {360.0f, 80.0f}}));
        object.SetActive(false);
        slots.emplace_back(object);
    }
    engine::Button& play = AddButton(*briefing.box, "PlayButton", {230.0f, -300.0f}, "PLAY");
    engine::Button& briefingMenu = AddButton(*briefing.box, "MainMenuButton", {-230.0f, -300.0f},
                                             "MAIN MENU", {.style = Style::Secondary});
    LoadingPanel levelLoading = AddLoadingPanel(canvas, "LoadingScreen", "LOADING");
    briefing.root->AddComponent<MissionManagerNew>([&](MissionManagerNew& m) {
        m.MissionData = BriefingTable::All();
        m.DinoImages = slots;
        m.MissionTexts = texts;
        m.LoadingScreen = *levelLoading.panel;
        m.LoadingFill = *levelLoading.fill;
    });
    briefing.root->SetActive(false);

    // The pretend ad-loading screen.
    LoadingPanel fake = AddLoadingPanel(canvas, "FakeLoading", "LOADING AD");
    fake.panel->AddComponent<Fake_Loading_Ad>(
        [&fake](Fake_Loading_Ad& f) { f.fillImage = *fake.fill; });

    // The rewarded-ad dialog, over everything else.
    RewardAdWait& dialog = AddAdWaitDialog(canvas);

    auto& offerController =
        offer.root->AddComponent<GunsToUnlockWithRewarded>([&](GunsToUnlockWithRewarded& o) {
            o.AdWait = dialog;
            o.GunsImages = gunImages;
            o.GameWinPanel = *win.root;
            o.RewardSuccessPanel = success;
            o.RewardClaimPanel = claim;
        });
    unlock.onClick.AddSceneListener(offerController, &GunsToUnlockWithRewarded::UnlockGun);
    decline.onClick.AddSceneListener(offerController, &GunsToUnlockWithRewarded::CanvelOffer);
    successContinue.onClick.AddSceneListener(offerController,
                                             &GunsToUnlockWithRewarded::CanvelOffer);

    GameWinManager& results = controller.AddComponent<GameWinManager>([&](GameWinManager& g) {
        g.GameWinDialoug = *win.root;
        g.GameOverDialoug = *loss.root;
        g.MissionDialoug = *briefing.root;
        g.RewardScreen = *prize.root;
        g.UnlockWithRewardGuns = *offer.root;
        g.FakeLoading = *fake.panel;
        g.RewardCoins = rewardCoins;
        g.AdsPrefab = dialog;
        g.DoubleCoinsButton = doubleCoins;
    });
    doubleCoins.onClick.AddSceneListener(results, &GameWinManager::DoubleCoins);
    next.onClick.AddSceneListener(results, &GameWinManager::NextLevel);
    winRestart.onClick.AddSceneListener(results, &GameWinManager::RestartWithFakeLoading);
    lossRestart.onClick.AddSceneListener(results, &GameWinManager::RestartWithFakeLoading);
    // Only the way to the main menu removes the kept objects: the main menu brings its own ad
    // manager, a level does not.
    for (engine::Button* toMenu : {&winMenu, &lossMenu, &briefingMenu}) {
        toMenu->onClick.AddSceneListener(results,
                                         &GameWinManager::DestroyAllDontDestroyOnLoadObjects);
        toMenu->onClick.AddSceneListener(results, &GameWinManager::MainMenuWithFakeLoading);
    }
    // The back key leaves a dialog as its MAIN MENU does, the offer as NO THANKS, the prize
    // by taking it: never out of the game.
    WidgetKit::BackKeyPresses(*win.box, winMenu);
    WidgetKit::BackKeyPresses(*loss.box, lossMenu);
    WidgetKit::BackKeyPresses(*briefing.box, briefingMenu);
    WidgetKit::BackKeyPresses(claim, decline);
    WidgetKit::BackKeyPresses(success, successContinue);
    WidgetKit::BackKeyPresses(*prize.box, claimPrize);
    MissionManagerNew& briefingController = *briefing.root->GetComponent<MissionManagerNew>();
    play.onClick.AddSceneListener(briefingController, &MissionManagerNew::LoadLevelNew);
    // The prize is claimed, then the win dialog carries on.
    engine::Ref<SceneObject> prizeRoot = *prize.root;
    engine::Ref<SceneObject> winRoot = *win.root;
    claimPrize.onClick.AddSceneListener(results, &GameWinManager::ClaimPrize);
    claimPrize.onClick.AddSceneListener([prizeRoot, winRoot] {
        if (SceneObject* p = prizeRoot.Get()) {
            p->SetActive(false);
        }
        if (SceneObject* w = winRoot.Get()) {
            w->SetActive(true);
        }
    });
}

}  // namespace game
