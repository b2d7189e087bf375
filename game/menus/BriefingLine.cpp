/*
 * Reads the stored level number once at start and hands it to the MissionManager beside it;
 * without that component no briefing is set up.
 */
#include "game/menus/BriefingLine.h"

#include "game/menus/MissionManager.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {

void BriefingLine::OnStart() {
    if (MissionManager* briefing =
            engine::Checked::Get(*this, "MissionManager", GetComponent<MissionManager>())) {
        briefing->SetupMission(Prefs().GetInt(PrefKeys::LevelSelected));
    }
}

}  // namespace game
