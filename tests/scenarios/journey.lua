-- The whole journey of a new player, from the first launch to a second won level: the consent
-- prompt, the main menu, the first mode, its first map, level 0, the gun shop, the mission won,
-- the results screen, NEXT with the briefing of level 1, that mission won too, and the one-time
-- gun prize that comes with the first win of level 1.
local LEVEL_SCENE = "Levels0to4"
local play = require("play")

-- The first launch asks for consent before anything else.
expect(scene(), "Boot")
expect(visible("Boot/GDPR_Popup"), "the consent prompt on the first launch")
tap("Boot/GDPR_Popup/Box/AcceptButton")
expect(pref("npa"), "0", "consent given")
wait_until(function() return scene() == "MainMenu" end, 5)
wait(1)
expect(visible("DailyRewardCanvas/DailyRewardScreen"), "the daily reward greets a new player")
tap("DailyRewardCanvas/DailyRewardScreen/Box/Day1")
local coins = pref("Coins")

-- The menus: a mode, a map, a level.
tap("MenuCanvas/MainMenu/PlayButton")
expect(visible("MenuCanvas/ModeChoice"), "the choice of the two modes")
tap("MenuCanvas/ModeChoice/Box/Mode1Button")
wait_until(function() return visible("MenuCanvas/Screens/ModeSelection1/Map1") end)
expect(visible("MenuCanvas/Screens/ModeSelection1/Map2Lock"), "map 2 is locked on a first launch")
tap("MenuCanvas/Screens/ModeSelection1/Map1")
wait(1.5)
expect(visible("MenuCanvas/Screens/LevelPanel0"), "the first map's levels")
tap("MenuCanvas/Screens/LevelPanel0/Level1")

-- The gun shop: the first gun is the player's; PLAY.
wait_until(function() return scene() == "GunShop" end)
expect(pref("LevelSelected"), 0)
wait(1)
expect(visible("Canvas/PlayButton"), "the gun shop offers PLAY with the gun the player owns")
tap("Canvas/PlayButton")

-- Level 0, won.
wait_until(function() return scene() == LEVEL_SCENE end, 20)
expect(text("Canvas/KillCount"), "0 / 4")
play.hunt(LEVEL_SCENE, 5)
wait_until(function() return scene() == "Results" end, 10)
expect(pref("Coins"), coins + 500, "level 0 pays 500 coins")
expect(pref("Level1"), 1, "level 1 is open")
tap("Canvas/UnlockWithRewardGuns/Box/RewardClaimPanel/NoThanksButton")
expect(visible("Canvas/GameWinDialoug"))

-- NEXT: the briefing of level 1, then its loading screen and the level.
tap("Canvas/GameWinDialoug/Box/NextLevelButton")
expect(pref("LevelSelected"), 1, "NEXT picks level 1")
expect(visible("Canvas/MissionDialoug"), "the briefing of the next level")
expect(not visible("Canvas/GameWinDialoug"))
tap("Canvas/MissionDialoug/Box/PlayButton")
wait_until(function() return scene() == LEVEL_SCENE and text("Canvas/KillCount") == "0 / 5" end, 20)

-- Level 1, won: the first win of level 1 brings the one-time gun prize.
play.hunt(LEVEL_SCENE, 5)
wait_until(function() return scene() == "Results" end, 10)
expect(pref("Coins"), coins + 500 + 1000, "level 1 pays 1000 coins")
expect(pref("Level2"), 1, "level 2 is open")
expect(visible("Canvas/RewardScreen"), "the gun prize after the first win of level 1")
expect(pref("GunRewarded"), 1)
tap("Canvas/RewardScreen/Box/ClaimButton")
expect(pref("Gun3"), 1, "the prize gun is the player's")
expect(visible("Canvas/GameWinDialoug"), "the win dialog after the prize")
