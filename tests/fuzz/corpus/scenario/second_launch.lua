-- A later launch: the answer given at the first launch is kept, so no prompt opens and the
-- main menu comes after the loading screen.
expect(pref("npa"), "0")
expect(not visible("Boot/GDPR_Popup"), "no consent prompt on a later launch")
wait_until(function() return scene() == "MainMenu" end, 3)
