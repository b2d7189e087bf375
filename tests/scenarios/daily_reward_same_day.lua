-- Back in the evening of the same day: nothing is due yet.
set_clock("2026-12-24T20:00:00")
wait_until(function() return scene() == "MainMenu" end, 5)
wait(1)
expect(not visible("DailyRewardCanvas/DailyRewardScreen"), "no second reward within 24 hours")
expect(pref("LastReward"), 1)
