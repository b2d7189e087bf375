-- dino-shooter: --consent accept
-- A level won: from the main menu through the first mode, its first map and level 0 to the gun
-- shop and into the level, where the player walks in, sweeps the view over the far half of the
-- arena with automatic fire on (the game's default), and shoots the creatures down. The kill
-- counter reaches its target and the results screen pays the level's 500 coins and opens the
-- next level.
local LEVEL_SCENE = "Levels0to4"
local play = require("play")

wait_until(function() return scene() == "MainMenu" end, 5)
wait(1)
if visible("DailyRewardCanvas/DailyRewardScreen") then
    tap("DailyRewardCanvas/DailyRewardScreen/Box/CloseButton")
end
expect(pref("AutoFire"), 1, "automatic fire is on from the first start")
expect(pref("Level1"), nil, "level 1 is locked before level 0 is won")
local coins = pref("Coins") or 0
tap("MenuCanvas/MainMenu/PlayButton")
tap("MenuCanvas/ModeChoice/Box/Mode1Button")
wait_until(function() return visible("MenuCanvas/Screens/ModeSelection1/Map1") end)
tap("MenuCanvas/Screens/ModeSelection1/Map1")
-- The map opens its levels after a short transition and an interstitial ad.
wait(1.5)
tap("MenuCanvas/Screens/LevelPanel0/Level1")
wait_until(function() return scene() == "GunShop" end)
expect(pref("LevelSelected"), 0)
wait(1)
tap("Canvas/PlayButton")
wait_until(function() return scene() == LEVEL_SCENE end, 20)
expect(text("Canvas/KillCount"), "0 / 4", "level 0 asks for four kills")

play.hunt(LEVEL_SCENE, 5)
wait_until(function() return scene() == "Results" end, 10)
-- After an ordinary win the rewarded gun offer comes up over the win dialog.
expect(visible("Canvas/UnlockWithRewardGuns"), "the gun offer after a win")
expect(not visible("Canvas/GameOverDialoug"))
expect(pref("Coins"), coins + 500, "level 0 pays 500 coins")
expect(pref("Level1"), 1, "the next level is open")
tap("Canvas/UnlockWithRewardGuns/Box/RewardClaimPanel/NoThanksButton")
expect(visible("Canvas/GameWinDialoug"), "the win dialog")
wait_until(function() return text("Canvas/GameWinDialoug/Box/RewardCoins") == "500" end, 3)
