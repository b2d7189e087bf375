/*
 * Builds the results scene's object tree and wires its buttons to their controllers. Build makes
 * one canvas, then a helper for each dialog adds it there and returns a small struct of plain
 * pointers into what it made. The Bind functions and the component setups then use those structs,
 * so a dialog must exist before anything is bound to it. Siblings added later lie over earlier
 * ones, which is why the backdrop comes first and the ad-wait dialog last. The structs live only
 * as long as Build; what remains is the scene objects and the references held by components and
 * listeners.
 */
#include "game/scenes/ResultsScene.h"

#include <string>
#include <utility>
#include <vector>

#include "game/ads/Fake_Loading_Ad.h"
#include "game/ads/RewardAdWait.h"
#include "game/art/InterfacePictures.h"
#include "game/content/BriefingTable.h"
#include "game/content/GameSizes.h"
#include "game/content/GunTable.h"
#include "game/gameplay/GameWinManager.h"
#include "game/gameplay/MissionSummary.h"
#include "game/menus/BackKey.h"
#include "game/menus/GunsToUnlockWithRewarded.h"
#include "game/menus/MissionManagerNew.h"
#include "game/scenes/AdWaitDialog.h"
#include "game/scenes/GunPictures.h"
#include "game/scenes/WidgetKit.h"
#include "game/state/MissionData.h"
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

// As an anchor this makes positions offsets from the parent's middle, with x growing to the right
// and y upwards.
constexpr Vector2 kCentre{0.5f, 0.5f};
// The results canvas matches width and height evenly.
constexpr float kCanvasMatch = 0.5f;
// Measured from its middle the box reaches 700 to either side and 430 up and down; the positions
// below are chosen to stay inside that.
constexpr Vector2 kDialogBox{1400.0f, 860.0f};
constexpr Vector2 kPicture{256.0f, 256.0f};
// A gun lies long and thin in its square picture: shown larger, it reads at a glance.
constexpr Vector2 kGunPicture{400.0f, 400.0f};

// The sprite name is captured by reference and moved into the image, so the setup must run once,
// before this function returns.
engine::Image& AddPicture(SceneObject& parent, std::string name, Vector2 position,
                          std::string sprite, Vector2 size = kPicture) {
    SceneObject& object = parent.CreateChild(std::move(name));
    WidgetKit::Place(object, kCentre, position, size);
    return object.AddComponent<engine::Image>([&sprite](engine::Image& image) {
        image.SetSprite(std::move(sprite));
        // A picture must not swallow a press meant for what lies under it.
        image.SetRaycastTarget(false);
    });
}

// A bar under "Loading" on a full-screen screen of its own: opaque, so no dialog's words show
// through its title, and the back key does nothing while it runs. Hidden until shown.
struct LoadingPanel {
    SceneObject* panel = nullptr;
    // Handed to the component that runs the load, which gets it as its own fill image; it starts
    // at 0.
    engine::Image* fill = nullptr;
};
LoadingPanel AddLoadingPanel(SceneObject& parent, std::string name, std::string title) {
    SceneObject& panel = WidgetKit::AddScreen(parent, std::move(name), std::move(title));
    // This BackKey is given no button, unlike those set up by WidgetKit::BackKeyPresses, so there
    // is nothing for it to press.
    panel.AddComponent<BackKey>();
    engine::Image& fill = WidgetKit::AddBar(panel, "LoadingBar", kCentre, {0.0f, -120.0f},
                                            {1100.0f, 48.0f}, WidgetKit::kPrimary, 0.0f);
    panel.SetActive(false);
    return {&panel, &fill};
}

// The three ways on, along the bottom of the win dialog, and the two of the loss dialog.
constexpr float kWaysOnY = -200.0f;
// The outer buttons' middles stand 444 from the box's middle, which leaves 256 to its edge at 700.
constexpr float kSideWayX = 444.0f;
// Used as it stands for MAIN MENU on the right; RESTART takes the same point with x negated.
constexpr Vector2 kLossButtons{230.0f, -160.0f};  // either side of the middle
constexpr Vector2 kDoubleCoins{620.0f, 130.0f};
// The briefing's target slots, side by side, and its two buttons under them.
constexpr float kSlotPitch = 400.0f;
// At a pitch of 400 a slot 360 wide leaves 40 between neighbours; three of them span 1160 of the
// box's 1400.
constexpr Vector2 kSlot{360.0f, 360.0f};
// PLAY takes this point as it stands and MAIN MENU the one with x negated, so here the way to the
// menu is on the left, not on the right as in the loss dialog.
constexpr Vector2 kBriefingButtons{230.0f, -300.0f};

// The jungle at dusk behind the dialogs, as behind the main menu: no screen of the game
// stands on black.
void AddBackdrop(SceneObject& canvas) {
    // Build calls this before adding any dialog, so that every later child of the canvas lies over
    // the picture.
    SceneObject& backdrop = canvas.CreateChild("Backdrop");
    WidgetKit::Stretch(backdrop);
    backdrop.AddComponent<engine::Image>([](engine::Image& i) {
        i.SetSprite(std::string(InterfacePictures::kMenuBackdrop));
        i.SetRaycastTarget(false);
    });
}

// Win dialog: the counted reward, the doubling for an ad and the three ways on.
struct WinDialog {
    WidgetKit::Dialog dialog;
    engine::Text* rewardCoins = nullptr;
    engine::Button* doubleCoins = nullptr;
    engine::Button* next = nullptr;
    engine::Button* restart = nullptr;
    engine::Button* menu = nullptr;
};

// The root is left active here, while the builders of the loss, offer, prize and briefing dialogs
// switch theirs off before returning.
WinDialog AddWinDialog(SceneObject& canvas) {
    WinDialog win;
    win.dialog = AddDialog(canvas, "GameWinDialoug", "MISSION COMPLETE", kDialogBox);
    SceneObject& box = *win.dialog.box;
    AddLabel(box, "RewardCaption", kCentre, {0.0f, 190.0f}, "REWARD");
    // Build passes this label to GameWinManager as RewardCoins; the 0 is only its text at the
    // start.
    win.rewardCoins = &AddLabel(box, "RewardCoins", kCentre, {0.0f, 100.0f}, "0",
                                {.size = {600.0f, 110.0f}, .fontSize = WidgetKit::kTitleFont,
                                 .color = WidgetKit::kCoins});
    win.doubleCoins = &AddButton(box, "DoubleCoinsButton", {0.0f, -40.0f}, "DOUBLE COINS",
                                 {.style = Style::RewardedAd, .size = kDoubleCoins});
    win.next = &AddButton(box, "NextLevelButton", {0.0f, kWaysOnY}, "NEXT");
    win.restart = &AddButton(box, "RestartButton", {-kSideWayX, kWaysOnY}, "RESTART",
                             {.style = Style::Secondary});
    win.menu = &AddButton(box, "MainMenuButton", {kSideWayX, kWaysOnY}, "MAIN MENU",
                          {.style = Style::Secondary});
    return win;
}

struct LossDialog {
    WidgetKit::Dialog dialog;
    engine::Button* restart = nullptr;
    engine::Button* menu = nullptr;
};

// Returns with the root switched off. GameWinManager holds that root as GameOverDialoug, so the
// whole dialog is shown or hidden through one object.
LossDialog AddLossDialog(SceneObject& canvas) {
    LossDialog loss;
    loss.dialog = AddDialog(canvas, "GameOverDialoug", "MISSION FAILED", kDialogBox);
    SceneObject& box = *loss.dialog.box;
    AddLabel(box, "Message", kCentre, {0.0f, 100.0f}, "The creatures got away this time.",
             {.size = {1000.0f, 80.0f}});
    loss.restart = &AddButton(box, "RestartButton", {-kLossButtons.x, kLossButtons.y}, "RESTART");
    loss.menu = &AddButton(box, "MainMenuButton", kLossButtons, "MAIN MENU",
                           {.style = Style::Secondary});
    loss.dialog.root->SetActive(false);
    return loss;
}

// The mission's figures along the bottom of a dialog's box, under its buttons: three columns,
// each a caption over its value.
constexpr float kStatsColumn = 444.0f;
// The caption is 44 high and spans -296 to -340; the value, 64 high around -372, spans -340 to
// -404. The two lines just meet, and 26 remain to the box's lower edge at -430. Change one height
// and the other line's position has to follow.
constexpr float kStatsCaptionY = -318.0f;
constexpr float kStatsValueY = -372.0f;
// Columns 444 apart and 400 wide leave a gap of 44, and the outer ones end at 644, inside the
// box's 700.
constexpr Vector2 kStatsCaption{400.0f, 44.0f};
constexpr Vector2 kStatsValue{400.0f, 64.0f};

// Points at the three value labels only; the captions never change after they are made.
struct StatsRow {
    engine::Text* kills = nullptr;
    engine::Text* time = nullptr;
    engine::Text* accuracy = nullptr;
};
// Adds the row to a box and returns its value labels, still without text, for MissionSummary to
// fill. Only the middle caption differs between the dialogs, so it is the one passed in.
StatsRow AddStatsRow(SceneObject& box, const char* timeCaption) {
    StatsRow row;
    // Each entry carries the address of the field in row that its label belongs to, so one loop
    // can fill all three. The addresses are used only inside this function, while row is in place.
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
        // The value label is looked up by nobody by name: its address goes straight into the row
        // through the column's pointer.
        engine::Text& value =
            AddLabel(box, std::string(column.name) + "Value", kCentre, {column.x, kStatsValueY},
                     "", {.size = kStatsValue, .fontSize = WidgetKit::kButtonFont});
        value.SetFont(std::string(WidgetKit::kBoldFont));
        *column.value = &value;
    }
    return row;
}

// The win dialog tells the time taken, the loss dialog the time left; both the kills and the
// accuracy.
void AddMissionSummary(SceneObject& controller, const WinDialog& win, const LossDialog& loss) {
    // One MissionSummary serves both dialogs: kills and accuracy list a label from each, while
    // each kind of time has a single label. It sits on the controller object rather than in a
    // dialog, since dialogs are switched on and off. Both boxes must exist before this is called.
    const StatsRow winStats = AddStatsRow(*win.dialog.box, "TIME");
    const StatsRow lossStats = AddStatsRow(*loss.dialog.box, "TIME LEFT");
    controller.AddComponent<MissionSummary>([&](MissionSummary& m) {
        m.Kills = {*winStats.kills, *lossStats.kills};
        m.TimeTaken = {*winStats.time};
        m.TimeLeft = {*lossStats.time};
        m.Accuracy = {*winStats.accuracy, *lossStats.accuracy};
    });
}

// The rewarded gun offer, over the win dialog: every gun's picture (the offer shows one), and
// the panel that thanks the player once the gun is his.
struct GunOfferDialog {
    WidgetKit::Dialog dialog;
    SceneObject* claim = nullptr;
    SceneObject* success = nullptr;
    // Entry i is the picture of gun i in GunTable, so the position in the list is the gun's
    // number.
    std::vector<engine::Ref<engine::Image>> gunImages;
    engine::Button* unlock = nullptr;
    engine::Button* decline = nullptr;
    engine::Button* successContinue = nullptr;
};

// Builds two panels in the same box, each stretched over all of it: the claim panel with the
// pictures and both buttons, and the success panel, which starts hidden. They are meant to take
// turns, as their contents overlap. The root is hidden too until the offer is made.
GunOfferDialog AddGunOffer(SceneObject& canvas) {
    GunOfferDialog offer;
    offer.dialog = AddDialog(canvas, "UnlockWithRewardGuns", "A NEW GUN", kDialogBox);
    SceneObject& claim = offer.dialog.box->CreateChild("RewardClaimPanel");
    offer.claim = &claim;
    WidgetKit::Stretch(claim);
    // All the pictures lie on the same spot and start hidden, so showing an offer means switching
    // on one of them.
    for (int gun = 0; gun < GameSizes::kGuns; ++gun) {
        const GunOffer& offered = GunTable::Of(gun);
        engine::Image& picture =
            AddPicture(claim, "Gun" + std::to_string(gun), {0.0f, 120.0f}, offered.picture,
                       kGunPicture);
        // The name is a child of its picture, so it appears and vanishes with it. Its position
        // counts from the picture's middle: 120 - 170 puts it at -50 in the panel.
        AddLabel(picture.GetSceneObject(), "Name", kCentre, {0.0f, -170.0f}, offered.name,
                 {.size = {800.0f, 70.0f}});
        picture.GetSceneObject().SetActive(false);
        // Added for each gun without skipping any, which keeps list positions and gun numbers
        // equal.
        offer.gunImages.emplace_back(picture);
    }
    offer.unlock = &AddButton(claim, "UnlockGunButton", {-230.0f, -250.0f}, "GET IT FREE",
                              {.style = Style::RewardedAd});
    offer.decline = &AddButton(claim, "NoThanksButton", {230.0f, -250.0f}, "NO THANKS",
                               {.style = Style::Secondary});
    SceneObject& success = offer.dialog.box->CreateChild("RewardSuccessPanel");
    offer.success = &success;
    WidgetKit::Stretch(success);
    AddLabel(success, "Message", kCentre, {0.0f, 60.0f}, "The gun is yours!",
             {.size = {900.0f, 90.0f}, .fontSize = WidgetKit::kTitleFont,
              .color = WidgetKit::kSuccess});
    offer.successContinue = &AddButton(success, "ContinueButton", {0.0f, kWaysOnY}, "CONTINUE");
    success.SetActive(false);
    offer.dialog.root->SetActive(false);
    return offer;
}

// Puts the offer's controller on the dialog's root and gives it both panels, the pictures, the
// ad-wait dialog and the win panel. The ad-wait dialog has to be built first, which is why Build
// calls this apart from AddGunOffer.
void BindGunOffer(const GunOfferDialog& offer, RewardAdWait& dialog, SceneObject& winPanel) {
    auto& controller =
        offer.dialog.root->AddComponent<GunsToUnlockWithRewarded>([&](GunsToUnlockWithRewarded& o) {
            o.AdWait = dialog;
            o.GunsImages = offer.gunImages;
            o.GameWinPanel = winPanel;
            o.RewardSuccessPanel = *offer.success;
            o.RewardClaimPanel = *offer.claim;
        });
    offer.unlock->onClick.AddSceneListener(controller, &GunsToUnlockWithRewarded::UnlockGun);
    offer.decline->onClick.AddSceneListener(controller, &GunsToUnlockWithRewarded::CanvelOffer);
    // CONTINUE calls the same method as NO THANKS, so the offer is left by one path whether or not
    // the gun was taken.
    offer.successContinue->onClick.AddSceneListener(controller,
                                                    &GunsToUnlockWithRewarded::CanvelOffer);
}

// The one-time gun prize.
struct PrizeDialog {
    WidgetKit::Dialog dialog;
    engine::Button* claim = nullptr;
};

PrizeDialog AddPrize(SceneObject& canvas) {
    PrizeDialog prize;
    prize.dialog = AddDialog(canvas, "RewardScreen", "YOUR PRIZE", kDialogBox);
    SceneObject& box = *prize.dialog.box;
    // Picture and name both follow GameWinManager::kPrizeGun, so changing that constant changes
    // the dialog with it.
    const GunOffer& prizeGun = GunTable::Of(GameWinManager::kPrizeGun);
    AddPicture(box, "PrizeGun", {0.0f, 100.0f}, prizeGun.picture, kGunPicture);
    AddLabel(box, "PrizeName", kCentre, {0.0f, -80.0f}, prizeGun.name,
             {.size = {800.0f, 80.0f}, .color = WidgetKit::kCoins});
    prize.claim = &AddButton(box, "ClaimButton", {0.0f, -230.0f}, "CLAIM");
    prize.dialog.root->SetActive(false);
    return prize;
}

// The editor's briefing records, filled from the briefing table.
std::vector<MissionData> Briefings() {
    std::vector<MissionData> records;
    for (LevelBriefing& level : BriefingTable::All()) {
        // Lines and pictures are moved, not copied, so a level must not be read again after its
        // turn in this loop.
        records.push_back({std::move(level.lines), std::move(level.pictures)});
    }
    return records;
}

// The next level's briefing, then its loading overlay.
struct BriefingDialog {
    WidgetKit::Dialog dialog;
    MissionManagerNew* controller = nullptr;
    engine::Button* play = nullptr;
    engine::Button* menu = nullptr;
};

// Builds the target slots, the two buttons and the loading overlay, then gives all of them to a
// MissionManagerNew on the dialog's root. The slots and their texts go in as two lists in which
// the same index means the same target, so both must be filled in step.
BriefingDialog AddBriefing(SceneObject& canvas) {
    BriefingDialog briefing;
    briefing.dialog = AddDialog(canvas, "MissionDialoug", "MISSION", kDialogBox);
    SceneObject& box = *briefing.dialog.box;
    std::vector<engine::Ref<SceneObject>> slots;
    std::vector<engine::Ref<engine::Text>> texts;
    for (int slot = 0; slot < BriefingTable::kSlots; ++slot) {
        // Taking 1 from the index centres a row of three: slots 0, 1 and 2 land at -400, 0 and
        // 400. Another number of slots would need another offset.
        const float x = (static_cast<float>(slot) - 1.0f) * kSlotPitch;
        SceneObject& object = box.CreateChild("Target" + std::to_string(slot));
        WidgetKit::Place(object, kCentre, {x, 80.0f}, kSlot);
        AddPicture(object, "Picture", {0.0f, 40.0f}, "");
        // The text is a child of the box, not of its slot, so hiding a slot leaves its text as it
        // is; each is handled on its own.
        texts.emplace_back(AddLabel(box, "TargetText" + std::to_string(slot), kCentre,
                                    {x, -160.0f}, "", {.size = {kSlot.x, 80.0f}}));
        object.SetActive(false);
        slots.emplace_back(object);
    }
    briefing.play = &AddButton(box, "PlayButton", kBriefingButtons, "PLAY");
    briefing.menu = &AddButton(box, "MainMenuButton", {-kBriefingButtons.x, kBriefingButtons.y},
                               "MAIN MENU", {.style = Style::Secondary});
    // The overlay is a child of the canvas and comes after the dialog: it covers the whole screen
    // and does not vanish when the dialog is hidden.
    LoadingPanel levelLoading = AddLoadingPanel(canvas, "LoadingScreen", "LOADING");
    briefing.controller =
        &briefing.dialog.root->AddComponent<MissionManagerNew>([&](MissionManagerNew& m) {
            m.MissionData = Briefings();
            m.DinoImages = slots;
            m.MissionTexts = texts;
            m.LoadingScreen = *levelLoading.panel;
            m.LoadingFill = *levelLoading.fill;
        });
    briefing.dialog.root->SetActive(false);
    // PLAY goes straight to the briefing's own controller, while the briefing's MAIN MENU is bound
    // to GameWinManager in BindWaysOn.
    briefing.play->onClick.AddSceneListener(*briefing.controller, &MissionManagerNew::LoadLevelNew);
    return briefing;
}

// Every way on goes through the results controller; only the way to the main menu removes
// the kept objects: the main menu brings its own ad manager, a level does not.
void BindWaysOn(GameWinManager& results, const WinDialog& win, const LossDialog& loss,
                const BriefingDialog& briefing, const PrizeDialog& prize) {
    win.doubleCoins->onClick.AddSceneListener(results, &GameWinManager::DoubleCoins);
    win.next->onClick.AddSceneListener(results, &GameWinManager::NextLevel);
    win.restart->onClick.AddSceneListener(results, &GameWinManager::RestartWithFakeLoading);
    loss.restart->onClick.AddSceneListener(results, &GameWinManager::RestartWithFakeLoading);
    // The three MAIN MENU buttons get the same pair of listeners, with the removal of the kept
    // objects registered ahead of the change to the main menu. Keep that order.
    for (engine::Button* toMenu : {win.menu, loss.menu, briefing.menu}) {
        toMenu->onClick.AddSceneListener(results,
                                         &GameWinManager::DestroyAllDontDestroyOnLoadObjects);
        toMenu->onClick.AddSceneListener(results, &GameWinManager::MainMenuWithFakeLoading);
    }
    // The prize is claimed, then the win dialog carries on.
    engine::Ref<SceneObject> prizeRoot = *prize.dialog.root;
    // The listener below outlives this function, so it holds references that can be asked whether
    // their object still exists, instead of the plain pointers in the structs.
    engine::Ref<SceneObject> winRoot = *win.dialog.root;
    prize.claim->onClick.AddSceneListener(results, &GameWinManager::ClaimPrize);
    // A second listener on the same button, registered after ClaimPrize, swaps the dialogs. Each
    // object is checked by itself, so if one is gone the other is still switched.
    prize.claim->onClick.AddSceneListener([prizeRoot, winRoot] {
        if (SceneObject* p = prizeRoot.Get()) {
            p->SetActive(false);
        }
        if (SceneObject* w = winRoot.Get()) {
            w->SetActive(true);
        }
    });
}

// The back key leaves a dialog as its MAIN MENU does, the offer as NO THANKS, the prize by
// taking it: never out of the game.
void BindBackKey(const WinDialog& win, const LossDialog& loss, const BriefingDialog& briefing,
                 const GunOfferDialog& offer, const PrizeDialog& prize) {
    WidgetKit::BackKeyPresses(*win.dialog.box, *win.menu);
    WidgetKit::BackKeyPresses(*loss.dialog.box, *loss.menu);
    WidgetKit::BackKeyPresses(*briefing.dialog.box, *briefing.menu);
    // The offer's two panels share a box but are left by different buttons, so each panel carries
    // its own back key instead of the box.
    WidgetKit::BackKeyPresses(*offer.claim, *offer.decline);
    WidgetKit::BackKeyPresses(*offer.success, *offer.successContinue);
    WidgetKit::BackKeyPresses(*prize.dialog.box, *prize.claim);
}

}  // namespace

// Builds everything first and binds afterwards, as each binding needs objects from more than one
// helper.
void ResultsScene::Build(engine::SceneBuildContext& build) {
    engine::Scene& scene = build.GetScene();
    // The offer and the prize name gun pictures as sprites, so the pictures are added before
    // either dialog is built.
    GunPictures::AddTo(scene.GetEngine());
    SceneObject& canvas = WidgetKit::AddCanvas(scene, "Canvas", 0, kCanvasMatch);
    SceneObject& controller = scene.CreateObject("GameWinManager");
    controller.AddComponent<BackKeyRouter>();
    AddBackdrop(canvas);
    const WinDialog win = AddWinDialog(canvas);
    const LossDialog loss = AddLossDialog(canvas);
    // This has to follow both dialogs, as it adds a row of figures to each of their boxes.
    AddMissionSummary(controller, win, loss);
    const GunOfferDialog offer = AddGunOffer(canvas);
    const PrizeDialog prize = AddPrize(canvas);
    const BriefingDialog briefing = AddBriefing(canvas);

    // The pretend ad-loading screen.
    LoadingPanel fake = AddLoadingPanel(canvas, "FakeLoading", "LOADING AD");
    // The setup reads fake by reference while it runs; the component itself keeps only the bar's
    // image.
    fake.panel->AddComponent<Fake_Loading_Ad>(
        [&fake](Fake_Loading_Ad& f) { f.fillImage = *fake.fill; });

    // The rewarded-ad dialog, over everything else.
    RewardAdWait& dialog = AddAdWaitDialog(canvas);
    BindGunOffer(offer, dialog, *win.dialog.root);

    // The manager comes after all the dialogs because its fields refer to every one of them. It
    // shares the controller object with the BackKeyRouter and the MissionSummary.
    GameWinManager& results = controller.AddComponent<GameWinManager>([&](GameWinManager& g) {
        g.GameWinDialoug = *win.dialog.root;
        g.GameOverDialoug = *loss.dialog.root;
        g.MissionDialoug = *briefing.dialog.root;
        g.RewardScreen = *prize.dialog.root;
        g.UnlockWithRewardGuns = *offer.dialog.root;
        g.FakeLoading = *fake.panel;
        g.RewardCoins = *win.rewardCoins;
        g.AdsPrefab = dialog;
        g.DoubleCoinsButton = *win.doubleCoins;
    });
    // Needs the finished manager, since the buttons' listeners are tied to it.
    BindWaysOn(results, win, loss, briefing, prize);
    BindBackKey(win, loss, briefing, offer, prize);
}

}  // namespace game
