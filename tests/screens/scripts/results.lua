-- save: unlocked
-- A mission lost: on Hard, with automatic fire off, the player stands still in the first level
-- of the third map, where the bots find him in seconds. The revive offer, the results screen's
-- loss dialog and, after RESTART, the level's briefing, checked and photographed.
local play = require("play")
local shot, open = play.shot, play.open
-- Only the frames photographed are drawn.
play.unseen()

wait_until(function() return scene() == "MainMenu" end, 10)
wait(0.6)
open("MenuCanvas/MainMenu/SettingsButton", "MenuCanvas/SettingsPanel")
tap("MenuCanvas/SettingsPanel/Box/HardButton")
if pref("AutoFire") == 1 then
  tap("MenuCanvas/SettingsPanel/Box/AutoFireToggle")
end
expect(pref("AutoFire"), 0, "automatic fire is off")
tap("MenuCanvas/SettingsPanel/Box/CloseButton")
wait(0.6)
open("MenuCanvas/MainMenu/PlayButton", "MenuCanvas/ModeChoice")
open("MenuCanvas/ModeChoice/Box/Mode1Button", "MenuCanvas/Screens/ModeSelection1")
open("MenuCanvas/Screens/ModeSelection1/Map3", "MenuCanvas/Screens/LevelPanel10")
tap("MenuCanvas/Screens/LevelPanel10/Level1")
wait_until(function() return scene() == "GunShop" end, 15)
wait_until(function() return visible("Canvas/PlayButton") end, 15)
wait(1)
tap("Canvas/PlayButton")
wait_until(function() return scene():find("^Levels") ~= nil end, 30)
-- The bots' fire, or the clock: the offer comes either way.
wait_until(function() return visible("Canvas/RevivePanel") end, 180)
wait(0.6)
shot("revive")
tap("Canvas/RevivePanel/NoThanks")
wait_until(function() return scene() == "Results" end, 15)
wait_until(function() return visible("Canvas/GameOverDialoug") end, 10)
wait(1)
shot("results_lost")
tap("Canvas/GameOverDialoug/Box/RestartButton")
wait_until(function() return visible("Canvas/MissionDialoug") end, 30)
wait(1)
shot("briefing")
