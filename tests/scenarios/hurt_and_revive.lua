-- dino-shooter: --consent accept
-- A player who cannot hit back: in level 1 with automatic fire off he stands at the start while
-- the hunter comes for him. He reads his health bar going down with each blow, dies, takes the
-- revive offer (which holds the clock while it is open) with a rewarded ad, and reads the bar
-- full again.
local LEVEL_SCENE = "Levels0to4"
local HEALTH = "Canvas/Hud/HealthBar/HealthText"
local play = require("play")

wait_until(function() return scene() == "MainMenu" end, 5)
wait(1)
play.close_daily_reward()
play.set_auto_fire(false)
-- Level 1 opens for a rewarded ad on the first map's level panel.
local PANEL = "MenuCanvas/Screens/LevelPanel0"
tap("MenuCanvas/MainMenu/PlayButton")
tap("MenuCanvas/ModeChoice/Box/Mode1Button")
wait_until(function() return visible("MenuCanvas/Screens/ModeSelection1/Map1") end)
tap("MenuCanvas/Screens/ModeSelection1/Map1")
wait_until(function() return visible(PANEL) end, 10)
wait(1)
tap(PANEL .. "/Lock2/UnlockLevelButton")
tap("MenuCanvas/AdConfirmationPanel/Box/YesButton")
wait_until(function() return not visible(PANEL .. "/Lock2") end, 15)
tap(PANEL .. "/Level2")
wait_until(function() return scene() == "GunShop" end, 15)
wait_until(function() return visible("Canvas/PlayButton") end, 15)
wait(1)
tap("Canvas/PlayButton")
wait_until(function() return scene() == LEVEL_SCENE end, 30)
expect(text(HEALTH), "100", "a fresh player's health is full")

-- The hunter sets off by itself and strikes every few seconds once it is near.
wait_until(function() return text(HEALTH) ~= "100" end, 45)
local first = tonumber(text(HEALTH))
expect(first < 100, "the bar went down with the first blow")
wait_until(function() return tonumber(text(HEALTH)) < first end, 10)
log("health " .. first .. " after the first blow, " .. text(HEALTH) .. " after the next")

wait_until(function() return visible("Canvas/RevivePanel") end, 80)
expect(text(HEALTH), "0", "the player died: the bar is empty")
local clock = text("Canvas/ClockTimer")
wait(2)
expect(text("Canvas/ClockTimer"), clock, "the offer holds the clock")
tap("Canvas/RevivePanel/Revive")
wait_until(function() return not visible("Canvas/RevivePanel") end, 15)
wait_frames(3)
expect(text(HEALTH), "100", "revived: the bar is full again")
expect(scene(), LEVEL_SCENE, "the mission goes on")
