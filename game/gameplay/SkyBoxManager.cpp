#include "game/gameplay/SkyBoxManager.h"

#include "game/content/GameSizes.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/app/RenderSettings.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {

bool SkyBoxManager::IsDayLevel(int level) {
    const int place = level % GameSizes::kLevelsPerMap;
    return place == 0 || place == 1;
}

void SkyBoxManager::OnWake() {
    // One chooser per run: a copy that comes with a later load of its scene goes again at once,
    // so the kept choosers do not pile up over a long game.
    for (SkyBoxManager* other : GetEngine().FindObjectsOfType<SkyBoxManager>(true)) {
        if (other != this && other->subscribed_) {
            Destroy(GetSceneObject());
            return;
        }
    }
    GetSceneObject().KeepAcrossLoads();
    GetEngine().Scenes().SceneLoaded.Add(this, &SkyBoxManager::SwitchSkyBox);
    subscribed_ = true;
}

void SkyBoxManager::OnDestroy() {
    if (subscribed_) {
        GetEngine().Scenes().SceneLoaded.Remove(this, &SkyBoxManager::SwitchSkyBox);
        subscribed_ = false;
    }
}

void SkyBoxManager::SwitchSkyBox(engine::Scene& scene, engine::LoadSceneMode /*sceneMode*/) {
    const bool day = IsDayLevel(Prefs().GetInt(PrefKeys::LevelSelected));
    std::vector<engine::MaterialRef>& set = day ? DaySkyBoxes : SkyBoxes;
    const char* field = day ? "DaySkyBoxes" : "SkyBoxes";
    const int pick = set.empty() ? 0 : GetRandom().Range(0, static_cast<int>(set.size()));
    if (const engine::MaterialRef* sky = engine::Checked::At(*this, field, set, pick)) {
        GetEngine().Service<engine::RenderSettings>().SetSkybox(scene, *sky);
    }
}

}  // namespace game
