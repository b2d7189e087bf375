/*
 * Wakes reserve creatures one at a time: OnStart launches a single timed routine, and each WakeOne
 * call shrinks Reserve, which is what ends the loop.
 */
#include "game/gameplay/CreatureWaves.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Random.h"

namespace game {

void CreatureWaves::OnStart() {
    if (!Reserve.empty()) {
        StartRoutine(Waves());
    }
}

engine::Routine CreatureWaves::Waves() {
    co_await engine::Seconds(FirstWaveSeconds);
    WakeOne();
    // With three live creatures and the default times, they wake at about 10, 20 and 30 seconds.
    while (!Reserve.empty()) {
        co_await engine::Seconds(WaveIntervalSeconds);
        WakeOne();
    }
}

void CreatureWaves::WakeOne() {
    // A creature removed from the scene meanwhile is skipped, not counted as a wave.
    while (!Reserve.empty()) {
        const int pick = GetRandom().Range(0, static_cast<int>(Reserve.size()));
        // Copied out first, because the erase would invalidate a reference into the vector.
        engine::Ref<engine::SceneObject> creature = Reserve[static_cast<std::size_t>(pick)];
        Reserve.erase(Reserve.begin() + pick);
        if (engine::SceneObject* object = creature.Get()) {
            object->SetActive(true);
            return;
        }
    }
}

}  // namespace game
