/*
 * Each late update counts the active buttons, asks which gun the local player holds, then gives
 * each active button its place, its colour and, for the held gun, the marker. The lists share one
 * index: button i, weapon id i and the result of InHand all mean the same gun, so their order must
 * match.
 */
#include "game/gameplay/GunButtonsRow.h"

#include <algorithm>

#include "platform/engine/core/Engine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/WeaponManager.h"

namespace game {

// Counts k from the left of the bottom row, but measures x back from the right end, so a short row
// still ends at lastAt.x. With 7 shown in 5 columns and a step of 154, k = 5 gives row 1, two in
// that row and fromRight 1: one step left of lastAt and one step above it.
engine::Vector2 GunButtonsRow::Place(int k, int shown, int columns, float step,
                                     engine::Vector2 lastAt) {
    columns = std::max(columns, 1);
    const int row = k / columns;
    const int inRow = std::min(columns, shown - row * columns);
    const int fromRight = inRow - 1 - k % columns;
    return {lastAt.x - step * static_cast<float>(fromRight),
            lastAt.y + step * static_cast<float>(row)};
}

shooter::MatchManager* GunButtonsRow::Match() {
    shooter::MatchManager* match = match_.Get();
    if (match == nullptr || !match->TakesPart() || !match->GetSceneObject().ActiveInHierarchy()) {
        // A search that finds nothing leaves the reference empty, so the next call searches again.
        match = GetEngine().FindObjectOfType<shooter::MatchManager>();
        match_ = match;
    }
    return match;
}

int GunButtonsRow::InHand() {
    const auto* match = Match();
    const engine::SceneObject* player = match != nullptr ? match->LocalPlayer().Get() : nullptr;
    const auto* weapons = player != nullptr ? player->GetComponent<shooter::WeaponManager>() : nullptr;
    // The count is checked before Current() is asked for a weapon.
    if (weapons == nullptr || weapons->WeaponCount() == 0) {
        return -1;
    }
    const std::int32_t id = weapons->Current().Data().id;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GunButtonsRow::OnLateUpdate() {
    // The total must be known before the first button is placed, since it decides how long the top
    // row is.
    int shown = 0;
    for (const auto& ref : buttons) {
        const engine::SceneObject* button = ref.Get();
        shown += button != nullptr && button->ActiveSelf() ? 1 : 0;
    }
    const int inHand = InHand();
    engine::SceneObject* marker = mark.Get();
    bool marked = false;
    int k = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::SceneObject* button = buttons[i].Get();
        if (button == nullptr || !button->ActiveSelf()) {
            continue;
        }
        // k advances only for active buttons, while i stays the gun's index; that closes the gaps
        // of hidden guns.
        const engine::Vector2 at = Place(k++, shown, columns, step, lastAt);
        if (auto* rect = button->GetComponent<engine::RectTransform>();
            rect != nullptr && rect->AnchoredPosition() != at) {
            rect->SetAnchoredPosition(at);
        }
        const bool held = static_cast<int>(i) == inHand;
        if (auto* image = button->GetComponent<engine::Image>()) {
            image->SetColor(held ? lit : face);
        }
        if (held && marker != nullptr) {
            const engine::Vector2 under{at.x, at.y - markBelow};
            if (auto* rect = marker->GetComponent<engine::RectTransform>();
                rect != nullptr && rect->AnchoredPosition() != under) {
                rect->SetAnchoredPosition(under);
            }
            marked = true;
        }
    }
    // With no gun matched, or the held gun's button hidden, the mark is switched off.
    if (marker != nullptr && marker->ActiveSelf() != marked) {
        marker->SetActive(marked);
    }
}

}  // namespace game
