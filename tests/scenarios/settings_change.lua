-- dino-shooter: --consent accept
-- The player opens the settings from the main menu, picks the hard bots and switches automatic
-- fire, then closes the panel; every choice is stored at once.
wait_until(function() return scene() == "MainMenu" end, 5)
wait(1)
-- The daily reward greets the player first; it is closed as a player would.
if visible("DailyRewardCanvas/DailyRewardScreen") then
    tap("DailyRewardCanvas/DailyRewardScreen/Box/CloseButton")
end
expect(visible("MenuCanvas/MainMenu/SettingsButton"), "the main menu is on screen")
tap("MenuCanvas/MainMenu/SettingsButton")
expect(visible("MenuCanvas/SettingsPanel"), "the settings panel opens")
local autoFire = pref("AutoFire")
tap("MenuCanvas/SettingsPanel/Box/HardButton")
expect(pref("Difficulty"), "Hard")
tap("MenuCanvas/SettingsPanel/Box/AutoFireToggle")
expect(pref("AutoFire") ~= autoFire, "automatic fire switched")
tap("MenuCanvas/SettingsPanel/Box/CloseButton")
expect(not visible("MenuCanvas/SettingsPanel"), "the panel closes")
