-- dino-shooter: --consent accept
-- A level lost: the player switches automatic fire off in the settings, goes into level 0 and
-- never shoots. The clock runs out (or the creatures and bots get the player first), the
-- revive offer comes up, the player declines it, and the results screen says the mission
-- failed: no coins, the next level still locked.
local LEVEL_SCENE = "Levels0to4"

wait_until(function() return scene() == "MainMenu" end, 5)
wait(1)
if visible("DailyRewardCanvas/DailyRewardScreen") then
    tap("DailyRewardCanvas/DailyRewardScreen/Box/CloseButton")
end
tap("MenuCanvas/MainMenu/SettingsButton")
if pref("AutoFire") == 1 then
    tap("MenuCanvas/SettingsPanel/Box/AutoFireToggle")
end
expect(pref("AutoFire"), 0, "automatic fire is off")
tap("MenuCanvas/SettingsPanel/Box/CloseButton")
local coins = pref("Coins") or 0
tap("MenuCanvas/MainMenu/PlayButton")
tap("MenuCanvas/ModeChoice/Box/Mode1Button")
wait_until(function() return visible("MenuCanvas/Screens/ModeSelection1/Map1") end)
tap("MenuCanvas/Screens/ModeSelection1/Map1")
wait(1.5)
tap("MenuCanvas/Screens/LevelPanel0/Level1")
wait_until(function() return scene() == "GunShop" end)
wait(1)
tap("Canvas/PlayButton")
wait_until(function() return scene() == LEVEL_SCENE end, 20)

-- Level 0's clock is 90 seconds: it starts 5 seconds in, and the offer comes 3 seconds after
-- it reaches zero.
wait_until(function() return visible("Canvas/RevivePanel") end, 110)
expect(text("Canvas/KillCount"), "0 / 4", "nothing was shot")
tap("Canvas/RevivePanel/NoThanks")
wait_until(function() return scene() == "Results" end, 10)
expect(visible("Canvas/GameOverDialoug"), "the mission failed")
expect(not visible("Canvas/GameWinDialoug"))
expect(not visible("Canvas/UnlockWithRewardGuns"), "no gun offer after a loss")
expect(pref("Coins") or 0, coins, "a loss pays nothing")
expect(pref("Level1"), nil, "a loss opens nothing")
-- Back to the main menu, behind the pretend ad-loading screen.
tap("Canvas/GameOverDialoug/Box/MainMenuButton")
wait_until(function() return scene() == "MainMenu" end, 10)
