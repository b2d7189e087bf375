-- A first mission won, as a new player plays it: the interstitial ad on the way to the first
-- map's levels, level 0 hunted down, the gun offer over the results, the win dialog, and its
-- reward doubled with a rewarded ad, counting up. Checked and photographed.
local play = require("play")
local shot, open = play.shot, play.open
-- Only the frames photographed are drawn.
play.unseen()
local LEVEL_SCENE = "Levels0to4"
local AD = "DesktopAdvertisement"

-- The game and the script's clock stand still while an ad covers the window: its picture is
-- taken on the next frame drawn, without waiting.
local function ad_shot(name)
  wait_until(function() return visible(AD) end, 10)
  check_screen()
  local w, h = screen_size()
  screenshot(string.format("%s-%dx%d.png", name, w, h))
  fast_forward(true)
end

wait_until(function() return scene() == "MainMenu" end, 10)
wait(0.6)
play.close_daily_reward()
open("MenuCanvas/MainMenu/PlayButton", "MenuCanvas/ModeChoice")
open("MenuCanvas/ModeChoice/Box/Mode1Button", "MenuCanvas/Screens/ModeSelection1")
tap("MenuCanvas/Screens/ModeSelection1/Map1")
ad_shot("ad_interstitial")
-- In a scenario the pretend ad closes itself once its close button shows.
wait_until(function() return not visible(AD) end, 10)
wait_until(function() return visible("MenuCanvas/Screens/LevelPanel0") end, 10)
wait(1)
tap("MenuCanvas/Screens/LevelPanel0/Level1")
wait_until(function() return scene() == "GunShop" end, 15)
wait_until(function() return visible("Canvas/PlayButton") end, 15)
wait(1)
tap("Canvas/PlayButton")
wait_until(function() return scene() == LEVEL_SCENE end, 30)

play.hunt(LEVEL_SCENE, 5)
wait_until(function() return scene() == "Results" end, 10)
wait_until(function() return visible("Canvas/UnlockWithRewardGuns") end, 10)
wait(0.6)
shot("gun_offer")

tap("Canvas/UnlockWithRewardGuns/Box/RewardClaimPanel/NoThanksButton")
wait_until(function() return visible("Canvas/GameWinDialoug") end, 10)
wait_until(function() return text("Canvas/GameWinDialoug/Box/RewardCoins") == "500" end, 10)
wait(0.6)
shot("results_won")

-- DOUBLE: a rewarded ad, then the reward counts up again, from 500 to 1000, a step a frame.
tap("Canvas/GameWinDialoug/Box/DoubleCoinsButton")
ad_shot("ad_rewarded")
wait_until(function() return not visible(AD) end, 60)
wait_until(function() return text("Canvas/GameWinDialoug/Box/RewardCoins") ~= "500" end, 10)
shot("results_counting")
local counted = tonumber(text("Canvas/GameWinDialoug/Box/RewardCoins"))
expect(counted ~= nil and counted > 500 and counted < 1000, "the reward was photographed counting up")
wait_until(function() return text("Canvas/GameWinDialoug/Box/RewardCoins") == "1000" end, 10)
expect(pref("Coins"), 1000, "the doubled reward is paid")
