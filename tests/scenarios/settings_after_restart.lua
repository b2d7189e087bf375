-- The next launch: the choices made before are still there, in the save and in the panel.
expect(pref("Difficulty"), "Hard", "the difficulty survives the restart")
local autoFire = pref("AutoFire")
wait_until(function() return scene() == "MainMenu" end, 5)
wait(1)
-- The daily reward greets the player first; it is closed as a player would.
if visible("DailyRewardCanvas/DailyRewardScreen") then
    tap("DailyRewardCanvas/DailyRewardScreen/Box/CloseButton")
end
expect(pref("Difficulty"), "Hard", "the main menu keeps the stored difficulty")
expect(pref("AutoFire"), autoFire, "the main menu keeps automatic fire as it was")
tap("MenuCanvas/MainMenu/SettingsButton")
expect(visible("MenuCanvas/SettingsPanel"))
expect(pref("Difficulty"), "Hard", "opening the settings keeps the difficulty")
