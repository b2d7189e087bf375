/*
 * Fills the target slots from the selected level's record and starts that level's scene. LoadData
 * hides the slots, copies the record into Mission and calls ShowTarget, which reads pictures and
 * lines from that copy, so Mission must be set first. LoadLevelNew reads the selected level from
 * the preferences again instead of relying on the record shown.
 */
#include "game/menus/MissionManagerNew.h"

#include "game/boot/LoadingScreen.h"
#include "game/boot/SceneMap.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {
namespace {

// A single target sits in the middle slot of three.
constexpr std::size_t kSingleTargetSlot = 2;

}  // namespace

void MissionManagerNew::OnStart() {
    LoadData(Prefs().GetInt(PrefKeys::LevelSelected));
}

void MissionManagerNew::OnEnable() {
    // Loading again after OnStart, or the other way round, does no harm: LoadData hides the slots
    // and overwrites Mission each time.
    LoadData(Prefs().GetInt(PrefKeys::LevelSelected));
}

void MissionManagerNew::LoadData(int LevelNo) {
    // Hidden before the lookup, so slots from a record with more targets don't linger, and a level
    // without a record shows none.
    for (const auto& slot : DinoImages) {
        if (engine::SceneObject* object = slot.Get()) {
            object->SetActive(false);
        }
    }
    const game::MissionData* record = engine::Checked::At(*this, "MissionData", MissionData, LevelNo);
    if (record == nullptr) {
        return;
    }
    Mission = *record;
    engine::Log::Infof("{}", Mission.MissionTextS.size());
    const std::size_t targets = Mission.DinoImages.size();
    // One target puts entry 0 in slot 2; three targets put entries 0, 1 and 2 in the slots of the
    // same number.
    if (targets == 1) {
        ShowTarget(kSingleTargetSlot, 0);
        return;
    }
    for (std::size_t target = 0; target < targets; ++target) {
        ShowTarget(target, target);
    }
}

// The slot picks the place on screen and the target picks the entry in Mission. The target must be
// below Mission.DinoImages.size(), because the picture is indexed without a check; both calls in
// LoadData keep to this.
void MissionManagerNew::ShowTarget(std::size_t slot, std::size_t target) {
    engine::SceneObject* object = engine::Checked::RefAt(*this, "DinoImages", DinoImages, slot);
    if (object == nullptr) {
        return;
    }
    if (object->ChildCount() > 0) {
        if (auto* picture = object->Child(0).GetComponent<engine::Image>()) {
            picture->SetSprite(Mission.DinoImages[target]);
        }
    }
    object->SetActive(true);
    engine::Text* text = engine::Checked::RefAt(*this, "MissionTexts", MissionTexts, slot);
    const std::string* line =
        engine::Checked::At(*this, "MissionData.MissionTextS", Mission.MissionTextS, target);
    // A record may hold fewer lines than pictures; the slot is then still shown, with the text it
    // already had.
    if (text != nullptr && line != nullptr) {
        text->SetText(*line);
    }
}

void MissionManagerNew::LoadLevelNew() {
    const int level = Prefs().GetInt(PrefKeys::LevelSelected);
    engine::Log::Infof("{}", level);
    if (const auto scene = SceneMap::LevelScene(level)) {
        StartRoutine(LoadLevelAsync(*scene));
    }
}

engine::Routine MissionManagerNew::LoadLevelAsync(int SceneIndex) {
    return game::LoadingScreen::LoadLevelAsync(
        GetEngine(), SceneIndex, {.loadingScreen = LoadingScreen, .loadingFill = LoadingFill});
}

}  // namespace game
