-- The next morning the clock has moved past 24 hours: day 2 is due and paid.
set_clock("2026-12-25T09:30:00")
wait_until(function() return scene() == "MainMenu" end, 5)
wait(1)
expect(visible("DailyRewardCanvas/DailyRewardScreen"), "the reward is due again a day later")
local coins = pref("Coins") or 0
tap("DailyRewardCanvas/DailyRewardScreen/Box/Day2")
expect(pref("LastReward"), 2, "day 2 claimed")
expect(pref("Coins") > coins, "the reward is paid")
