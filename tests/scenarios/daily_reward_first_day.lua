-- dino-shooter: --consent accept
-- The first launch, on the morning of the 24th: the daily reward greets the player, day 1 is
-- claimed and paid into the coins.
set_clock("2026-12-24T09:00:00")
wait_until(function() return scene() == "MainMenu" end, 5)
wait(1)
expect(visible("DailyRewardCanvas/DailyRewardScreen"), "the daily reward is due on a first launch")
local coins = pref("Coins") or 0
tap("DailyRewardCanvas/DailyRewardScreen/Box/Day1")
expect(pref("LastReward"), 1, "day 1 claimed")
expect(pref("Coins") > coins, "the reward is paid")
