/*
 * Runs the auto-fire toggle and its script together on a fresh engine for each case, with the
 * stored preference as the state they share. A case seeds the preference, lets one step show it,
 * flips the toggle both ways to see the choice stored, then changes the stored value while the
 * toggle is hidden and opens it again.
 */
#include "game/menus/AutoFireSetScript.h"

#include <gtest/gtest.h>

#include "game/state/PrefKeys.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/Toggle.h"

namespace {

TEST(AutoFireSetScriptTest, ShowsTheStoredSettingAndWritesThePlayersChoice) {
    const struct {
        const char* name;
        int stored;  // -1: never written
        bool shownOn;
    } cases[] = {{"on", 1, true}, {"off", 0, false}, {"never written", -1, false},
                 {"a value other than 1", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        if (c.stored >= 0) {
            engine.Prefs().SetInt(game::PrefKeys::AutoFire, c.stored);
        }
        engine::SceneObject& object = engine.CreateObject("AutoFireToggle");
        auto& toggle = object.AddComponent<engine::Toggle>();
        auto& script = object.AddComponent<game::AutoFireSetScript>();
        // The lambda drops the event's bool, so SetAutoFire() has to find the player's choice
        // without an argument. Being attached before the first step, it would also turn a change
        // event raised while showing the setting into a write, which the HasKey check catches in
        // the never-written case.
        toggle.onValueChanged.AddSceneListener(
            [&script](bool) { script.SetAutoFire(); });
        engine.Step(0.02f);
        EXPECT_EQ(toggle.IsOn(), c.shownOn);
        EXPECT_EQ(engine.Prefs().HasKey(game::PrefKeys::AutoFire), c.stored >= 0)
            << "showing the setting writes nothing";

        // Starts with the opposite of what is shown, so both calls change the toggle. A stored 2
        // shows as off, becomes 1 here and 0 on the way back.
        toggle.SetIsOn(!c.shownOn);
        EXPECT_EQ(engine.Prefs().GetInt(game::PrefKeys::AutoFire), c.shownOn ? 0 : 1);
        toggle.SetIsOn(c.shownOn);
        EXPECT_EQ(engine.Prefs().GetInt(game::PrefKeys::AutoFire), c.shownOn ? 1 : 0);

        // Changed elsewhere while its screen was hidden: shown afresh when it opens again.
        object.SetActive(false);
        engine.Prefs().SetInt(game::PrefKeys::AutoFire, c.shownOn ? 0 : 1);
        object.SetActive(true);
        EXPECT_EQ(toggle.IsOn(), !c.shownOn);
    }
}

}  // namespace
