/*
 * Runs the gun shop: browsing models, buying and equipping guns, coins, ads and the start of the
 * level. GunsSelection is the centre: wake-up, the gun buttons, the box buttons and a finished
 * purchase all pass through it, and it sets CurrentSelected and WeaponInfo, which BuyGun and
 * EquipWeapon then act on. Ownership and coins live in the preference store and are reread when
 * needed. Delayed steps run as routines, or as a named call exposed at wake-up.
 */
#include "game/menus/GunSelection.h"

#include <string>

#include "game/ads/QuorvelSDK.h"
#include "game/ads/RewardListener.h"
#include "game/boot/LoadingScreen.h"
#include "game/boot/SceneMap.h"
#include "game/menus/CoinBalance.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/shooter/GameContract.h"

namespace game {
namespace {

constexpr const char* kInterstitial = "ShowInterstitialAtGunSelect";

void SetFill(const engine::Component& owner, const char* field,
             const engine::Ref<engine::Image>& bar, float fill) {
    if (engine::Image* image = engine::Checked::Get(owner, field, bar)) {
        image->SetFillAmount(fill);
    }
}

void SetText(const engine::Component& owner, const char* field,
             const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = engine::Checked::Get(owner, field, label)) {
        t->SetText(text);
    }
}

}  // namespace

void GunSelection::OnWake() {
    // CallLater in OnStart refers to the method by this name, so the name is exposed earlier, at
    // wake-up.
    Expose(kInterstitial, &GunSelection::ShowInterstitialAtGunSelect);
    MeshEnableDisable(guns, false);
    if (!guns.empty()) {
        MeshEnableDisable(guns[0], true);
    }
    // Every opening of the shop equips gun 0 when it is owned.
    GunsSelection(0);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (engine::Button* button = buttons[i].Get()) {
            button->onClick.AddListener(*this, &GunSelection::GunsSelection, static_cast<int>(i));
        }
    }
    // A box button swaps the box and also selects a gun, two list places further for each box:
    // button 0 selects gun 0, button 1 gun 2, button 2 gun 4.
    for (std::size_t k = 0; k < BoxShowButtons.size(); ++k) {
        if (engine::Button* button = BoxShowButtons[k].Get()) {
            button->onClick.AddListener(*this, &GunSelection::ShowBox, static_cast<int>(k));
            button->onClick.AddListener(*this, &GunSelection::GunsSelection,
                                        static_cast<int>(2 * k));
        }
    }
    ShowCoins();
}

// Paired with OnDisable, so the shop listens for rewards only while it is enabled.
void GunSelection::OnEnable() {
    RewardListener::Join(*this, &GunSelection::OnRewardedAdReceivedRewardEvent,
                         "GunSelection.OnRewardedAdReceivedRewardEvent");
}

void GunSelection::OnDisable() {
    RewardListener::Leave(*this, &GunSelection::OnRewardedAdReceivedRewardEvent);
}

void GunSelection::OnStart() {
    CallLater(kInterstitial, kInterstitialDelaySeconds);
}

bool GunSelection::Owned(int gun) const {
    return Prefs().GetInt(PrefKeys::Gun(gun)) == 1;
}

void GunSelection::ShowCoins() {
    SetText(*this, "TotalCoins", TotalCoins, std::to_string(Prefs().GetInt(PrefKeys::Coins)));
}

// Shows gun `no` and makes it the one that buying and equipping act on. An index without a model
// returns before anything changes, so the previous selection stays. An owned gun is equipped at
// once; an unowned one shows its price, and SelectedGun keeps the gun equipped before.
void GunSelection::GunsSelection(int no) {
    engine::SceneObject* model = engine::Checked::RefAt(*this, "guns", guns, no);
    if (model == nullptr) {
        return;
    }
    MeshEnableDisable(guns, false);
    model->SetActive(true);
    if (auto* info = model->GetComponent<game::WeaponInfo>()) {
        WeaponInfo = info;
    } else {
        engine::Log::Error("No WeaponInfo Component");
    }
    if (engine::Button* equip = engine::Checked::Get(*this, "EquipButton", EquipButton)) {
        equip->SetInteractable(false);
    }
    CurrentSelected = no;
    // The buttons are first set as for an owned gun; the unowned case at the end reverses them.
    MeshEnableDisable(BuyButton, false);
    MeshEnableDisable(PlayButtonb, true);
    const game::WeaponInfo* info = WeaponInfo.Get();
    if (info == nullptr) {
        return;
    }
    SetText(*this, "GunName", GunName, info->weaponName);
    SetText(*this, "GunCategory", GunCategory, info->WeaponType);
    SetFill(*this, "GunDamage", GunDamage, info->Damage);
    SetFill(*this, "GunZoom", GunZoom, info->MaxZoom);
    SetFill(*this, "GunRange", GunRange, info->Range);
    SetFill(*this, "GunReload", GunReload, info->ReloadSpeed);
    if (Owned(no)) {
        EquipWeapon();
        return;
    }
    SetText(*this, "BuyText", BuyText, std::to_string(info->Price));
    MeshEnableDisable(BuyButton, true);
    MeshEnableDisable(PlayButtonb, false);
}

void GunSelection::EquipWeapon() {
    if (const game::WeaponInfo* info = engine::Checked::Get(*this, "WeaponInfo", WeaponInfo)) {
        // Stores the Id from the model's WeaponInfo, whereas ownership is kept under the index in
        // `guns`, so the two numbers must not be swapped.
        Prefs().SetInt(PrefKeys::SelectedGun, info->Id);
    }
}

void GunSelection::BuyGun() {
    const game::WeaponInfo* info = engine::Checked::Get(*this, "WeaponInfo", WeaponInfo);
    if (info == nullptr) {
        return;
    }
    engine::PreferenceStore& prefs = Prefs();
    const std::int32_t balance = prefs.GetInt(PrefKeys::Coins);
    // This check has to precede CoinBalance::Add, which stops at 0 instead of refusing. A balance
    // equal to the price is enough: 500 coins for a price of 500 leave 0.
    if (balance < info->Price) {
        MeshEnableDisable(NotEnoughCoins, true);
        StartRoutine(someWait());
        return;
    }
    // The price, the gun and its equipping are one purchase: a start after a kill finds the
    // coins paid and the gun owned, or neither.
    const engine::PreferenceStore::Action purchase(prefs);
    CoinBalance::Add(prefs, -info->Price);
    ShowCoins();
    MeshEnableDisable(BuyButton, false);
    MeshEnableDisable(PlayButtonb, true);
    // Ownership is written before reselecting, so that GunsSelection takes its owned branch and
    // equips the gun, still inside the purchase action, which lasts to the end of this method.
    prefs.SetInt(PrefKeys::Gun(CurrentSelected), 1);
    GunsSelection(CurrentSelected);
}

engine::Routine GunSelection::someWait() {
    co_await engine::Seconds(kNoticeSeconds);
    MeshEnableDisable(NotEnoughCoins, false);
}

// Triggers Hide on the boxes and leaves the swap to the routine, which waits kBoxSwapSeconds so
// the animation has time to show before the objects are switched off.
void GunSelection::ShowBox(int no) {
    for (const auto& box : GunShowBoxes) {
        if (engine::Animator* animator = box.Get()) {
            animator->SetTrigger("Hide");
        }
    }
    StartRoutine(JustSomeWaitForFunction(no));
}

engine::Routine GunSelection::JustSomeWaitForFunction(int no) {
    co_await engine::Seconds(kBoxSwapSeconds);
    for (const auto& box : GunShowBoxes) {
        if (engine::Animator* animator = box.Get()) {
            animator->GetSceneObject().SetActive(false);
        }
    }
    // The boxes are off by now, so an index without a box leaves none visible.
    if (engine::Animator* shown = engine::Checked::RefAt(*this, "GunShowBoxes", GunShowBoxes, no)) {
        shown->GetSceneObject().SetActive(true);
        // ShowBox set Hide on this box too; clearing it keeps a pending trigger from competing
        // with Show.
        shown->ResetTrigger("Hide");
        shown->SetTrigger("Show");
    }
}

void GunSelection::ShowInterstitialAtGunSelect() {
    if (QuorvelSDK* ads = QuorvelSDK::InstanceFor("GunSelection.ShowInterstitialAtGunSelect")) {
        ads->ShowInterstitial();
    }
}

void GunSelection::PlayButton() {
    // The time scale is restored first so that the level doesn't start slowed or frozen.
    GetTime().SetTimeScale(1.0f);
    const auto scene = SceneMap::LevelScene(Prefs().GetInt(PrefKeys::LevelSelected));
    // A level number without a scene leaves the shop open.
    if (!scene) {
        return;
    }
    StartRoutine(LoadLevelAsync(*scene));
}

engine::Routine GunSelection::LoadLevelAsync(int SceneIndex) {
    // Qualified because the member LoadingScreen hides the class of the same name.
    return game::LoadingScreen::LoadLevelAsync(
        GetEngine(), SceneIndex,
        {.loadingScreen = LoadingScreen, .loadingFill = LoadingFill, .logFraction = true});
}

void GunSelection::BackButton() {
    GetEngine().Scenes().LoadScene(SceneMap::kMainMenu);
}

void GunSelection::MoreCoins() {
    if (RewardAdWait* dialog = engine::Checked::Get(*this, "AdsPrefab", AdsPrefab)) {
        dialog->ShowAdDialog();
    }
}

void GunSelection::OnRewardedAdReceivedRewardEvent(const RewardDelivery& /*reward*/) {
    CoinBalance::Add(Prefs(), kCoinsPerReward);
    if (engine::SceneObject* window = GetEngine().FindWithTag(shooter::contract::tags::MoreCoinsWindow)) {
        window->SetActive(false);
    }
    ShowCoins();
}

void GunSelection::MeshEnableDisable(const std::vector<engine::Ref<engine::SceneObject>>& go,
                                     bool status) {
    for (const auto& object : go) {
        MeshEnableDisable(object, status);
    }
}

void GunSelection::MeshEnableDisable(const engine::Ref<engine::SceneObject>& go, bool status) {
    if (engine::SceneObject* object = go.Get()) {
        object->SetActive(status);
    }
}

}  // namespace game
