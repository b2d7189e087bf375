-- dino-shooter: --consent accept --show-performance
-- Started with --show-performance, a level shows the performance overlay whatever the
-- settings say (a fresh install has it off); F3 hides it and shows it again.
wait_until(function() return scene() == "MainMenu" end, 5)
wait(1)
if visible("DailyRewardCanvas/DailyRewardScreen") then
    tap("DailyRewardCanvas/DailyRewardScreen/Box/CloseButton")
end
expect(pref("ShowPerformance") ~= 1, "the settings have the overlay off")
tap("MenuCanvas/MainMenu/PlayButton")
tap("MenuCanvas/ModeChoice/Box/Mode1Button")
tap("MenuCanvas/Screens/ModeSelection1/Map1")
wait(3) -- the map's interstitial
tap("MenuCanvas/Screens/LevelPanel0/Level1")
wait_until(function() return scene() == "GunShop" end, 5)
wait(3) -- the shop's interstitial
tap("Canvas/PlayButton")
wait_until(function() return scene() == "Levels0to4" end, 10)
wait(1)
expect(visible("Canvas/PerformanceOverlay"), "the overlay is on")
expect(text("Canvas/PerformanceOverlay/FPS"), "FPS: 60")
key("F3")
wait_frames(2)
expect(not visible("Canvas/PerformanceOverlay"), "F3 hides it")
key("F3")
wait_frames(2)
expect(visible("Canvas/PerformanceOverlay"), "F3 shows it again")
