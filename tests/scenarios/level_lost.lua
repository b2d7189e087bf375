-- dino-shooter: --consent accept
-- A level lost: the player switches automatic fire off in the settings, goes into level 0 and
-- never shoots. The clock runs out (or the creatures and bots get the player first), the
-- revive offer comes up, the player declines it, and the results screen says the mission
-- failed: no coins, the next level still locked.
local LEVEL_SCENE = "Levels0to4"
local play = require("play")

wait_until(function() return scene() == "MainMenu" end, 5)
wait(1)
play.close_daily_reward()
play.set_auto_fire(false)
local coins = pref("Coins") or 0
play.into_level(1, 1, LEVEL_SCENE)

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
