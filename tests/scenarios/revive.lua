-- dino-shooter: --consent accept
-- A revive: in level 0 with automatic fire off the player lets the clock run out; the revive
-- offer is taken, a rewarded ad is watched to its end, and the player plays on with a fresh
-- minute on the clock. When that minute is up the offer comes again; this time it is declined
-- and the mission ends as a loss.
local LEVEL_SCENE = "Levels0to4"
local play = require("play")

wait_until(function() return scene() == "MainMenu" end, 5)
wait(1)
play.close_daily_reward()
play.set_auto_fire(false)
play.into_level(1, 1, LEVEL_SCENE)

wait_until(function() return visible("Canvas/RevivePanel") end, 110)
expect(text("Canvas/ClockTimer"), "00 : 00", "the clock ran out")
tap("Canvas/RevivePanel/Revive")
-- The rewarded ad plays to its end; its reward hides the offer.
wait_until(function() return not visible("Canvas/RevivePanel") end, 15)
expect(not visible("Canvas/AdWait"), "the ad dialog closed with the reward")
expect(scene(), LEVEL_SCENE, "the mission goes on")
-- A fresh minute: its first tick shows 00 : 59 six seconds after the revive.
wait_until(function() return text("Canvas/ClockTimer") == "00 : 59" end, 8)
wait(10)
expect(text("Canvas/ClockTimer"), "00 : 49", "the new minute counts down")

wait_until(function() return visible("Canvas/RevivePanel") end, 60)
expect(text("Canvas/ClockTimer"), "00 : 00", "the new minute ran out too")
tap("Canvas/RevivePanel/NoThanks")
wait_until(function() return scene() == "Results" end, 10)
expect(visible("Canvas/GameOverDialoug"), "declined: the mission failed")
