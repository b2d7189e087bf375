/*
 * Each late update reads the shop's selected gun and the stored preferences, turns them into a
 * GunShopLook and paints it on the caption, face, padlock and notice. GunShopLook::Of makes the
 * decisions and Refresh applies them. No preference is written here and no result is kept between
 * frames, so a changed balance or purchase shows without a call from the shop.
 */
#include "game/menus/GunShopFace.h"

#include "game/menus/GunSelection.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/Color.h"

namespace game {
namespace {

// The lit face of the gun in hand (a deep green that white words read on), and the plain one
// of the others (dark slate).
constexpr engine::Color kInHandFace{0.122f, 0.478f, 0.271f, 1.0f};
constexpr engine::Color kPlainFace{0.180f, 0.227f, 0.251f, 1.0f};

// Writes only when the words differ, since Refresh runs every frame.
void SetText(engine::Text* label, const std::string& text) {
    if (label != nullptr && label->GetText() != text) {
        label->SetText(text);
    }
}

}  // namespace

// Ownership is tested first, so a gun not owned is Locked even if inHand is true. A balance equal
// to the price is enough: price 500 with balance 250 gives 250 missing, with balance 500 gives 0.
GunShopLook GunShopLook::Of(bool owned, bool inHand, std::int32_t price, std::int32_t balance) {
    GunShopLook look;
    look.equip = !owned ? Equip::Locked : (inHand ? Equip::InHand : Equip::Owned);
    look.affordable = balance >= price;
    look.missingCoins = look.affordable ? 0 : price - balance;
    return look;
}

std::string GunShopLook::EquipCaption() const {
    switch (equip) {
        case Equip::InHand:
            return "EQUIPPED";
        case Equip::Owned:
            return "OWNED";
        case Equip::Locked:
            break;
    }
    return "LOCKED";
}

std::string GunShopLook::MissingText(std::int32_t missingCoins) {
    return engine::Format("You need {} more {}", missingCoins, missingCoins == 1 ? "coin" : "coins");
}

void GunShopFace::OnLateUpdate() {
    Refresh();
}

void GunShopFace::Refresh() {
    // Without a shop or a selected record, every widget keeps its last state.
    const GunSelection* shop = Shop.Get();
    const WeaponInfo* info = shop != nullptr ? shop->WeaponInfo.Get() : nullptr;
    if (info == nullptr) {
        return;
    }
    const engine::PreferenceStore& prefs = Prefs();
    // Ownership is looked up by the gun's index, but the gun in hand by the record's Id. The
    // default of -1 stands for no stored choice.
    const GunShopLook look = GunShopLook::Of(
        prefs.GetInt(PrefKeys::Gun(shop->CurrentSelected)) == 1,
        prefs.GetInt(PrefKeys::SelectedGun, -1) == info->Id, info->Price,
        prefs.GetInt(PrefKeys::Coins));
    SetText(EquipCaption.Get(), look.EquipCaption());
    if (engine::Image* face = EquipFace.Get()) {
        face->SetColor(look.equip == GunShopLook::Equip::InHand ? kInHandFace : kPlainFace);
    }
    if (engine::SceneObject* lock = EquipLock.Get()) {
        lock->SetActive(look.equip == GunShopLook::Equip::Locked);
    }
    // When the price is covered the old wording stays, so the notice never reads "0 more coins".
    if (look.missingCoins > 0) {
        SetText(NoticeDetail.Get(), GunShopLook::MissingText(look.missingCoins));
    }
}

}  // namespace game
