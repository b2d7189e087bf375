-- dino-shooter: --consent accept
-- The first launch: the boot screen writes its start-up key and keeps the consent answer given
-- at the prompt, and two seconds later the main menu is on screen.
expect(scene(), "Boot")
expect(pref("AppOpen"), 0)
expect(pref("npa"), "0", "consent accepted")
expect(not visible("Boot/GDPR_Popup"), "the prompt is answered")
expect(visible("Boot/LoadingPanel"), "the loading panel shows")
wait(1)
expect(scene(), "Boot", "still loading after one second")
wait_until(function() return scene() == "MainMenu" end, 3)
