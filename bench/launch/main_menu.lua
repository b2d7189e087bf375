-- The launch benchmark's run: from the boot screen to the main menu, ready for a tap on PLAY.
-- The script ends there, and with it the run.
wait_until(function() return scene() == "MainMenu" and visible("MenuCanvas/MainMenu/PlayButton") end, 10)
