// The shipped gun shop: buying, equipping, the display boxes, the notice, coins for an ad,
// the interstitial after opening, and play loading the stored level's scene.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/art/GunArt.h"
#include "game/boot/SceneMap.h"
#include "game/content/GunTable.h"
#include "game/menus/GunSelection.h"
#include "game/menus/GunTurntable.h"
#include "game/state/PrefKeys.h"
#include "game/state/WeaponInfo.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderTypes.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/WeaponCatalogue.h"
#include "tests/game/scenes/ResultsSceneFixture.h"

namespace {

using game::GunTable;
using game::PrefKeys::Gun;
using game::SceneMap;

// Paths from the scene's root, used both to press a button and to ask whether it is shown.
// Renaming one of these objects in the shop means changing it here.
constexpr const char* kBuy = "Canvas/BuyButton";
constexpr const char* kPlay = "Canvas/PlayButton";
constexpr const char* kNotice = "Canvas/NotEnoughCoins";

// Works the shop through its own buttons and reads the outcome from the stored preferences, the
// captions and what is shown. The preferences are the link between the two, so a test writes them
// before the step that reads them.
class GunShopTest : public scenestest::ShippedGameTest {
protected:
    // The balance and the level are stored before the scene opens, so that its first display
    // already uses them. Guns owned are left as they are, which is why tests that open the shop
    // repeatedly set or delete those keys themselves.
    void OpenShop(int coins, int level = 0) {
        Prefs().SetInt(game::PrefKeys::Coins, coins);
        Prefs().SetInt(game::PrefKeys::LevelSelected, level);
        Open(SceneMap::kGunShop);
    }
    // Looked up anew at each call, because opening the shop again builds another GunSelection and
    // an older reference would no longer be valid.
    game::GunSelection& Shop() { return *At("GunSelection").GetComponent<game::GunSelection>(); }
    // The stored value is the weapon's id from the table and not the gun's place in the shop, so
    // compare it with GunTable::Of(gun).id. A result of -1 means nothing was stored.
    int Equipped() { return Prefs().GetInt(game::PrefKeys::SelectedGun, -1); }
    // As a player does: the gun's box first, unless it is already on show, then its button.
    void SelectGun(int gun) {
        // Two guns share a box: gun 5 gives 5 / 2 = 2, so its button is GunShowBox2/GunButton5.
        const std::string box = "Canvas/GunShowBox" + std::to_string(gun / 2);
        // Pressing a box's button also selects its first gun, so a needless press would put
        // another gun between the old selection and the new one.
        if (!Shown(box)) {
            Press("Canvas/BoxButton" + std::to_string(gun / 2));
            // The boxes change places some time after the press, and 0.8 seconds is long enough
            // for the gun's button to be on show.
            PlayFor(0.8);
        }
        Press("Canvas/GunShowBox" + std::to_string(gun / 2) + "/GunButton" +
              std::to_string(gun));
    }
    float Fill(const std::string& bar) {
        return At("Canvas/" + bar + "/Fill").GetComponent<engine::Image>()->FillAmount();
    }
    void Press(const std::string& path) { ButtonAt(path).Click(); }
};

// Compares the shop's table with the framework's list place by place, since the two are tied by
// order: inserting a weapon in one without the other shifts each gun after it.
TEST_F(GunShopTest, TheGunsFollowTheFrameworksWeaponListWithRisingPricesAndItsOwnFigures) {
    const auto weapons = shooter::WeaponCatalogue::All();
    // Starting below zero lets the first gun cost nothing, while each later one must cost strictly
    // more than the gun before it.
    int lastPrice = -1;
    for (int gun = 0; gun < game::GameSizes::kGuns; ++gun) {
        SCOPED_TRACE("gun " + std::to_string(gun));
        const game::GunOffer& offer = GunTable::Of(gun);
        EXPECT_EQ(offer.id, weapons[static_cast<std::size_t>(gun)].id);
        EXPECT_NE(offer.id, shooter::WeaponCatalogue::kSlotWeaponId) << "the sidearm is not sold";
        EXPECT_EQ(offer.name, weapons[static_cast<std::size_t>(gun)].name);
        EXPECT_GT(offer.price, lastPrice);
        lastPrice = offer.price;
        // These figures go straight into the bars as fill amounts, so they have to lie above 0 and
        // at most at 1.
        for (float fill : {offer.damage, offer.zoom, offer.range, offer.reload}) {
            EXPECT_GT(fill, 0.0f);
            EXPECT_LE(fill, 1.0f);
        }
    }
    // The buying tests below count on this price when they choose 499, 500 and 501 coins.
    EXPECT_EQ(GunTable::Of(1).price, 500);
    // Figures from the framework: the sniper hits hardest and reaches furthest, the shotgun
    // does not.
    EXPECT_FLOAT_EQ(GunTable::Of(9).damage, 1.0f);
    EXPECT_LT(GunTable::Of(1).range, GunTable::Of(9).range);
}

TEST_F(GunShopTest, OpeningTheShopEquipsGunZeroAndShowsItsFiguresAndTheBalance) {
    // A different gun is stored first, so the check for gun 0 can pass only if opening the shop
    // really rewrote the choice.
    Prefs().SetInt(game::PrefKeys::SelectedGun, 7);
    OpenShop(1234, 12);
    EXPECT_EQ(Equipped(), GunTable::Of(0).id);
    EXPECT_EQ(TextOf("Canvas/TotalCoins"), "1234");
    EXPECT_EQ(TextOf("Canvas/GunName"), GunTable::Of(0).name);
    EXPECT_EQ(TextOf("Canvas/GunCategory"), GunTable::Of(0).category);
    EXPECT_FLOAT_EQ(Fill("GunDamage"), GunTable::Of(0).damage);
    EXPECT_FLOAT_EQ(Fill("GunReload"), GunTable::Of(0).reload);
    EXPECT_TRUE(Shown(kPlay));
    EXPECT_FALSE(Shown(kBuy));
    // Gun 0 is already in hand, so there is nothing left for its equip button to do.
    EXPECT_FALSE(ButtonAt("Canvas/EquipButton").Interactable());
    EXPECT_TRUE(Shown("Canvas/Guns/Gun0"));
    EXPECT_FALSE(Shown("Canvas/Guns/Gun1"));
    // The stored level's briefing, on two lines: level 12 asks for 7 of its 8 creatures.
    EXPECT_EQ(TextOf("Canvas/Briefing/MissionText"), "Kill 7 creatures\nin 120 seconds");
}

TEST_F(GunShopTest, AGunNotOwnedShowsItsPriceAndKeepsTheEquippedGun) {
    OpenShop(0);
    // Ownership is stored after the shop has opened and still counts, so it must be read when the
    // gun is selected.
    Prefs().SetInt(Gun(4), 1);
    SelectGun(4);
    EXPECT_EQ(Equipped(), GunTable::Of(4).id);
    SelectGun(5);
    // The gun looked at and the gun in hand are two things: selecting gun 5 changes the name, the
    // model and the buttons, while the stored choice stays with gun 4.
    EXPECT_EQ(Equipped(), GunTable::Of(4).id) << "a gun not owned is not equipped";
    EXPECT_TRUE(Shown(kBuy));
    EXPECT_FALSE(Shown(kPlay));
    EXPECT_EQ(TextOf("Canvas/BuyButton/Caption"), std::to_string(GunTable::Of(5).price));
    EXPECT_EQ(TextOf("Canvas/GunName"), GunTable::Of(5).name);
    EXPECT_TRUE(Shown("Canvas/Guns/Gun5"));
    EXPECT_FALSE(Shown("Canvas/Guns/Gun4"));
}

// The selected gun's model turns on the table, and the table sits in the display area on a
// wide phone, the reference screen and a tablet.
// A gun model that lost its record is a content error: the shop says so in one line and goes
// on showing the figures of the gun before it, while the model and the selection move on.
TEST_F(GunShopTest, AGunWithoutItsRecordSaysSoAndKeepsThePreviousFigures) {
    OpenShop(0);
    // Guns 2 and 3 share a box, so going from one to the other passes no third gun whose figures
    // would replace those of gun 2.
    SelectGun(2);
    // Takes away the record alone and leaves the model object, then gives the engine a frame so
    // the component is gone before gun 3 is selected.
    engine.Destroy(*At("Canvas/Guns/Gun3").GetComponent<game::WeaponInfo>());
    Frame();
    engine::LogCapture log;
    SelectGun(3);
    EXPECT_EQ(log.Count("No WeaponInfo Component"), 1u);
    // The selection and the model have moved on to gun 3, while the name, category, bars and price
    // below still belong to gun 2.
    EXPECT_EQ(Shop().CurrentSelected, 3);
    EXPECT_TRUE(Shown("Canvas/Guns/Gun3"));
    EXPECT_FALSE(Shown("Canvas/Guns/Gun2"));
    EXPECT_EQ(TextOf("Canvas/GunName"), GunTable::Of(2).name);
    EXPECT_EQ(TextOf("Canvas/GunCategory"), GunTable::Of(2).category);
    EXPECT_FLOAT_EQ(Fill("GunDamage"), GunTable::Of(2).damage);
    EXPECT_EQ(TextOf("Canvas/BuyButton/Caption"), std::to_string(GunTable::Of(2).price))
        << "the price shown is the kept record's";
}

// Checks the table twice over: that its model follows the shop's selection, and that the camera
// puts it where the interface leaves room for it.
TEST_F(GunShopTest, TheTurntableShowsTheSelectedGunsModelInsideTheDisplayArea) {
    OpenShop(0);
    PlayFor(0.5);
    const auto* turntable = At("Turntable").GetComponent<game::GunTurntable>();
    ASSERT_NE(turntable, nullptr);
    EXPECT_EQ(turntable->Shown(), 0);
    EXPECT_TRUE(Shown("Turntable/Gun0"));
    EXPECT_FALSE(Shown("Turntable/Gun5"));
    EXPECT_EQ(At("Turntable/Gun3").GetComponent<engine::render::MeshRenderer>()->mesh, game::GunArt::Model(3));
    Prefs().SetInt(Gun(5), 1);
    SelectGun(5);
    PlayFor(0.1);
    EXPECT_EQ(turntable->Shown(), 5);
    EXPECT_TRUE(Shown("Turntable/Gun5"));
    EXPECT_FALSE(Shown("Turntable/Gun0"));
    const float angle = turntable->Angle();
    PlayFor(1.0);
    // Over one second the change in angle equals the speed in degrees per second, and the one
    // degree allowed takes up the rounding to whole frames.
    EXPECT_NEAR(turntable->Angle() - angle, turntable->degreesPerSecond, 1.0f) << "it turns";

    // The shapes run from wide to nearly square: 2400 / 1080 is about 2.22, 1920 / 1080 about 1.78
    // and 2048 / 1536 about 1.33. The frames after each change of size let the layout settle
    // before it is measured.
    for (const auto& [width, height] : {std::pair{2400, 1080}, std::pair{1920, 1080}, std::pair{2048, 1536}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine.Service<engine::Screen>().SetSize(width, height);
        PlayFor(0.1);
        const engine::Transform& eye = At("ShopCamera").GetTransform();
        // The view comes from the shop's camera, but the lens below is written out here: 40
        // degrees, from 0.1 to 100. A change to the camera's lens has to be repeated here, or the
        // test measures another picture.
        const auto view = engine::render::Matrix4::View(eye.Position(), eye.Rotation());
        const auto projection = engine::render::Matrix4::Perspective(
            40.0f, static_cast<float>(width) / static_cast<float>(height), 0.1f, 100.0f);
        const engine::Rect area = At("Canvas/Guns").GetComponent<engine::RectTransform>()->ScreenRect();
        // The table's middle and its rim either side land inside the display area.
        for (const float x : {-0.5f, 0.0f, 0.5f}) {
            // Dividing by the fourth component gives -1 to 1 across the screen, which is then
            // moved to 0 to 1 and scaled to pixels. With 0.2 on a 1920 wide screen, that is (0.1 +
            // 0.5) * 1920 = 1152.
            const auto clip = (projection * view).TransformPoint4({x, 0.0f, 0.0f});
            const float px = (clip[0] / clip[3] * 0.5f + 0.5f) * static_cast<float>(width);
            const float py = (clip[1] / clip[3] * 0.5f + 0.5f) * static_cast<float>(height);
            EXPECT_GE(px, area.x) << x;
            EXPECT_LE(px, area.x + area.width) << x;
            EXPECT_GE(py, area.y) << x;
            EXPECT_LE(py, area.y + area.height) << x;
        }
    }
}

// The cases lie on both sides of the price of 500: exactly enough buys and leaves 0, one more
// leaves 1, and 499 buys nothing and keeps all 499.
TEST_F(GunShopTest, BuyingTakesThePriceOwnsAndEquipsTheGunAndTooFewCoinsOnlyShowTheNotice) {
    const struct {
        int coins;
        bool buys;
    } cases[] = {{500, true}, {501, true}, {499, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("coins " + std::to_string(c.coins));
        // An earlier case may have bought the gun, and an owned gun would offer no BUY button to
        // press.
        Prefs().DeleteKey(Gun(1));
        OpenShop(c.coins);
        SelectGun(1);
        Press(kBuy);
        EXPECT_EQ(Coins(), c.buys ? c.coins - 500 : c.coins);
        EXPECT_EQ(Prefs().GetInt(Gun(1)), c.buys ? 1 : 0);
        // Opening the shop put gun 0 in hand, so that is what a refused purchase must leave there.
        EXPECT_EQ(Equipped(), c.buys ? GunTable::Of(1).id : GunTable::Of(0).id);
        EXPECT_EQ(Shown(kPlay), c.buys);
        EXPECT_EQ(Shown(kBuy), !c.buys);
        EXPECT_EQ(TextOf("Canvas/TotalCoins"), std::to_string(c.buys ? c.coins - 500 : c.coins));
        EXPECT_EQ(Shown(kNotice), !c.buys);
        // 2.9 seconds and then 0.2 more put the two looks on either side of the notice's 3
        // seconds.
        PlayFor(2.9);
        EXPECT_EQ(Shown(kNotice), !c.buys);
        PlayFor(0.2);
        EXPECT_FALSE(Shown(kNotice)) << "the notice goes after 3 seconds";
    }
}

// What the buttons say about the selected gun, before and after BUY: "EQUIPPED" only for the
// gun owned and in hand, a padlock and "BUY", a coin and the price for a gun not owned, and
// the coins missing when the purse is short.
TEST_F(GunShopTest, TheButtonsTellWhetherTheGunIsInHandLockedOrOutOfReach) {
    struct Case {
        const char* what;
        int gun;
        bool owned;
        int coins;
        const char* before;    // the equip button's caption on selecting
        const char* after;     // and after pressing BUY, when it shows
        const char* missing;   // the notice's second line, or "" when it buys
    };
    // The missing coins are the price less the purse: 500 - 499 = 1, which also needs the singular
    // "coin", and 22400 for the purse of 100 puts gun 9 at 22500. Owned guns have no text for
    // after, since they leave the loop before BUY.
    const Case cases[] = {
        {"gun 0, owned from the start", 0, true, 0, "EQUIPPED", nullptr, ""},
        {"a bought gun", 3, true, 0, "EQUIPPED", nullptr, ""},
        {"a gun not owned, exactly affordable", 1, false, 500, "LOCKED", "EQUIPPED", ""},
        {"one coin short", 1, false, 499, "LOCKED", "LOCKED", "You need 1 more coin"},
        {"far out of reach", 9, false, 100, "LOCKED", "LOCKED", "You need 22400 more coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs().SetInt(Gun(c.gun), c.owned ? 1 : 0);
        OpenShop(c.coins);
        SelectGun(c.gun);
        // The captions are read a frame after the press, so the shop has had an update in which to
        // refresh them.
        Frame();
        EXPECT_EQ(TextOf("Canvas/EquipButton/Caption"), c.before);
        EXPECT_EQ(Shown("Canvas/EquipButton/LockIcon"), !c.owned);
        EXPECT_EQ(Shown(kBuy), !c.owned);
        EXPECT_EQ(Shown(kPlay), c.owned);
        // An owned gun shows no BUY button, so the rest of the case does not apply to it.
        if (c.owned) {
            continue;
        }
        EXPECT_EQ(TextOf("Canvas/BuyButton/BuyWord"), "BUY");
        EXPECT_TRUE(Shown("Canvas/BuyButton/CoinIcon"));
        EXPECT_EQ(TextOf("Canvas/BuyButton/Caption"), std::to_string(GunTable::Of(c.gun).price));
        Press(kBuy);
        Frame();
        EXPECT_EQ(TextOf("Canvas/EquipButton/Caption"), c.after);
        // An empty text stands for a purchase that went through, and then the notice must stay
        // hidden.
        EXPECT_EQ(Shown(kNotice), *c.missing != '\0');
        if (*c.missing != '\0') {
            EXPECT_EQ(TextOf("Canvas/NotEnoughCoins/Missing"), c.missing);
        }
        Prefs().DeleteKey(Gun(c.gun));
    }
    // Owned but another gun in hand (the level's buttons changed it): owned, not equipped.
    Prefs().SetInt(Gun(3), 1);
    OpenShop(0);
    SelectGun(3);
    // Changes the stored choice behind the shop's back, with no button pressed, so the caption has
    // to follow the preference and not the last press.
    Prefs().SetInt(game::PrefKeys::SelectedGun, GunTable::Of(0).id);
    Frame();
    EXPECT_EQ(TextOf("Canvas/EquipButton/Caption"), "OWNED");
}

// Opens each tab in turn and selects both its guns, so that the tab's text is held against what
// the shop itself says about each gun.
TEST_F(GunShopTest, EachBoxTabIsNamedAfterTheTwoGunsItHolds) {
    OpenShop(0);
    for (int box = 0; box < GunTable::kBoxCount; ++box) {
        SCOPED_TRACE("box " + std::to_string(box));
        const std::string tab = TextOf("Canvas/BoxButton" + std::to_string(box) + "/Caption");
        EXPECT_EQ(tab, GunTable::BoxName(box));
        Press("Canvas/BoxButton" + std::to_string(box));
        PlayFor(0.8);
        // Box 3, for example, holds guns 6 and 7.
        for (int gun = 2 * box; gun <= 2 * box + 1; ++gun) {
            const std::string button = "Canvas/GunShowBox" + std::to_string(box) + "/GunButton" +
                                       std::to_string(gun);
            ASSERT_TRUE(Shown(button));
            EXPECT_EQ(TextOf(button + "/Caption"), GunTable::Of(gun).name);
            Press(button);
            // The tab has to contain the category of either gun as part of its text, so renaming a
            // category means renaming the box too.
            EXPECT_NE(tab.find(TextOf("Canvas/GunCategory")), std::string::npos)
                << TextOf("Canvas/GunName") << " is not what the tab says";
        }
    }
}

TEST_F(GunShopTest, BoxButtonsShowTheirBoxAndSelectItsFirstGunAndTheLaterOfTwoQuickTapsWins) {
    OpenShop(0);
    for (int box : {0, 1, 2}) {
        Press("Canvas/BoxButton" + std::to_string(box));
        // The selection changes with the press itself, while the boxes change places later, which
        // is why the wait comes after this check.
        EXPECT_EQ(Shop().CurrentSelected, 2 * box);
        PlayFor(0.8);
        for (int other = 0; other < 5; ++other) {
            EXPECT_EQ(Shown("Canvas/GunShowBox" + std::to_string(other)), other == box);
        }
    }
    Press("Canvas/BoxButton3");
    // The second tap comes 0.3 seconds after the first, before the first swap has run, so two
    // swaps are under way at once.
    PlayFor(0.3);
    Press("Canvas/BoxButton4");
    EXPECT_EQ(Shop().CurrentSelected, 8);
    // Now 0.75 seconds after the first tap but 0.45 after the second: box 3 is on show and box 4
    // still waits. Another 0.35 brings the second tap to 0.8 seconds, and its box replaces the
    // other. A swap much faster or slower than this would break the test.
    PlayFor(0.45);
    EXPECT_TRUE(Shown("Canvas/GunShowBox3")) << "the first swap ran";
    PlayFor(0.35);
    EXPECT_TRUE(Shown("Canvas/GunShowBox4"));
    EXPECT_FALSE(Shown("Canvas/GunShowBox3"));
    auto* animator = At("Canvas/GunShowBox4").GetComponent<engine::Animator>();
    EXPECT_GE(animator->TimesSet("Show"), 1);
}

// Each reward adds 500 to the stored balance: 40 becomes 540 and then 1040. The second ad is asked
// of the ad manager directly, with the window closed, to show that the payment does not hang on
// the window.
TEST_F(GunShopTest, ARewardedAdFromTheMoreCoinsWindowPaysFiveHundredAndClosesTheWindow) {
    OpenShop(40);
    Press("Canvas/MoreCoinsButton");
    ASSERT_TRUE(Shown("Canvas/MoreCoinsWindow"));
    Press("Canvas/MoreCoinsWindow/Box/WatchAdButton");
    ASSERT_TRUE(AwaitReward());
    EXPECT_EQ(Coins(), 540);
    EXPECT_EQ(TextOf("Canvas/TotalCoins"), "540");
    EXPECT_FALSE(Shown("Canvas/MoreCoinsWindow"));

    // Any reward while the shop is open pays, window or not.
    AwaitAdReady();
    game::QuorvelSDK::Instance()->ShowRewardedAd();
    ASSERT_TRUE(AwaitReward());
    EXPECT_EQ(Coins(), 1040);

    Press("Canvas/MoreCoinsButton");
    Press("Canvas/MoreCoinsWindow/Box/CloseButton");
    EXPECT_FALSE(Shown("Canvas/MoreCoinsWindow")) << "the window has its way back";
}

// The balance has one owner, which stops at the largest balance the save can hold instead of
// wrapping round to a debt.
TEST_F(GunShopTest, ARewardNearTheTopOfTheBalanceStopsAtTheLargestBalance) {
    constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
    // Room is left for 100 coins while the reward is 500, so a plain 32-bit addition would
    // overflow by 400.
    OpenShop(kTop - 100);
    Press("Canvas/MoreCoinsButton");
    Press("Canvas/MoreCoinsWindow/Box/WatchAdButton");
    ASSERT_TRUE(AwaitReward());
    EXPECT_EQ(Coins(), kTop);
    EXPECT_EQ(TextOf("Canvas/TotalCoins"), std::to_string(kTop));

    // A full purse still buys: the price comes off the top.
    SelectGun(9);
    Press(kBuy);
    // With gun 9 at 22500 this leaves 2147483647 - 22500 = 2147461147, so the price is taken from
    // the capped balance and the 400 coins cut off earlier do not come back.
    EXPECT_EQ(Coins(), kTop - game::GunTable::Of(9).price);
    EXPECT_EQ(Prefs().GetInt(game::PrefKeys::Gun(9)), 1);
}

TEST_F(GunShopTest, TheShopAsksForAnInterstitialOneSecondAfterItOpens) {
    // The capture has to exist before the shop opens, or a line written during opening would be
    // missed and the first check would prove nothing.
    engine::LogCapture log;
    OpenShop(0);
    auto shown = [&log] {
        for (const std::string& line : log.Lines()) {
            // Compares the whole line, so a change to the ad manager's wording has to be made here
            // as well.
            if (line == "QV>> The interstitial ad is shown.") {
                return true;
            }
        }
        return false;
    };
    // Looking at 0.9 and again at 1.2 seconds brackets the one second delay.
    PlayFor(0.9);
    EXPECT_FALSE(shown());
    PlayFor(0.3);
    EXPECT_TRUE(shown());
}

TEST_F(GunShopTest, PlayLoadsTheStoredLevelsSceneBehindTheBarOnceAndNothingPastTheLastLevel) {
    const struct {
        int level;
        // The cases are the first level, the last one and the number just past it, for which no
        // scene exists.
        int scene;  // -1: nothing loads
    } cases[] = {{0, 2}, {49, 14}, {50, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        OpenShop(0, c.level);
        engine::LogCapture log;
        Press(kPlay);
        // A second press while the level is loading must not start another load. It is answered
        // with a single log line, counted below.
        Press(kPlay);
        EXPECT_EQ(Shown("Canvas/LoadingScreen"), c.scene >= 0);
        // Waits for the scene to change but gives up after 900 frames, so a load that never ends
        // fails the check below instead of hanging. For level 50 it runs all 900 frames and proves
        // that the shop stays.
        for (int i = 0; i < 900 && Active().BuildIndex() == SceneMap::kGunShop; ++i) {
            Frame();
        }
        EXPECT_EQ(Active().BuildIndex(), c.scene >= 0 ? c.scene : SceneMap::kGunShop);
        int ignored = 0;
        for (const std::string& line : log.Lines()) {
            ignored += line.find("ignored") != std::string::npos ? 1 : 0;
        }
        // One load refuses one extra press. For level 50 no load is under way, so neither press is
        // logged as ignored.
        EXPECT_EQ(ignored, c.scene >= 0 ? 1 : 0);
    }
}

// The key undoes one thing at a time: the open window first, the shop itself on the next press.
TEST_F(GunShopTest, TheBackKeyClosesTheMoreCoinsWindowThenLeavesForTheMainMenu) {
    OpenShop(0);
    Press("Canvas/MoreCoinsButton");
    ASSERT_TRUE(Shown("Canvas/MoreCoinsWindow"));
    Back();
    EXPECT_FALSE(Shown("Canvas/MoreCoinsWindow"));
    EXPECT_EQ(Active().BuildIndex(), SceneMap::kGunShop);
    Back();
    EXPECT_EQ(Active().BuildIndex(), SceneMap::kMainMenu);

    // Once PLAY is loading the level, the key waits for it.
    Open(SceneMap::kGunShop);
    // The balance and level 0 stored at the start still hold after the shop is opened again. Back
    // is pressed a frame into the load, and two seconds later the level must be there and not the
    // main menu.
    Press(kPlay);
    Frame();
    Back();
    PlayFor(2.0);
    EXPECT_EQ(Active().BuildIndex(), *SceneMap::LevelScene(0));
}

TEST_F(GunShopTest, BackGoesToTheMainMenuAtOnce) {
    OpenShop(0);
    Press("Canvas/BackButton");
    // One frame is all the way back may take, unlike PLAY, which loads behind its bar.
    Frame();
    EXPECT_EQ(Active().BuildIndex(), SceneMap::kMainMenu);
}

}  // namespace
