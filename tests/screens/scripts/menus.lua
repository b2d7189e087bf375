-- Every screen of the boot and the main menu scene on a first launch, checked and
-- photographed before and after a choice: the boot, the daily reward and the menu counting
-- its coins up after the claim, the main menu and its dialogs, the settings before and after
-- choosing a difficulty and the fire-button layout editor, both modes' maps with their locks,
-- the unlock offer, a map's levels; and the phone's back key on each screen going back.
local play = require("play")
local shot, open = play.shot, play.open
-- Only the frames photographed are drawn.
play.unseen()

wait(0.6)
shot("boot")
wait_until(function() return scene() == "MainMenu" end, 10)
wait(0.6)
if visible("DailyRewardCanvas/DailyRewardScreen") then
  shot("daily_reward")
  tap("DailyRewardCanvas/DailyRewardScreen/Box/Day1")
  wait(0.3)
  expect(visible("DailyRewardCanvas/DailyRewardScreen"), false, "the claim closes the reward")
  shot("daily_claimed")
  wait(1)
  expect(text("MenuCanvas/MainMenu/CoinsBar/Coins"), "100", "the coins counted up to the claim")
end
shot("main_menu")
-- On the main menu the back key asks about leaving, and again it stays.
key("Escape")
wait(0.3)
expect(visible("MenuCanvas/QuitPanel"), true, "the back key asks about leaving")
key("Escape")
wait(0.3)
expect(visible("MenuCanvas/QuitPanel"), false, "and the back key stays")

open("MenuCanvas/MainMenu/MoreCoinsButton", "MenuCanvas/MainMenu/MoreCoinsWindow")
shot("more_coins")
tap("MenuCanvas/MainMenu/MoreCoinsWindow/Box/CloseButton")

open("MenuCanvas/MainMenu/RateUsButton", "MenuCanvas/RateUsPanel")
shot("rate_us")
tap("MenuCanvas/RateUsPanel/Box/CloseButton")

open("MenuCanvas/MainMenu/QuitButton", "MenuCanvas/QuitPanel")
shot("quit")
tap("MenuCanvas/QuitPanel/Box/NoButton")

open("MenuCanvas/MainMenu/SettingsButton", "MenuCanvas/SettingsPanel")
shot("settings")
tap("MenuCanvas/SettingsPanel/Box/HardButton")
wait(0.3)
expect(visible("MenuCanvas/SettingsPanel/Box/HardButton/ChosenMark"), true, "Hard is marked")
shot("settings_hard")
open("MenuCanvas/SettingsPanel/Box/ControlsButton", "ControlsCanvas/ControlsEditor")
shot("layout_editor")
key("Escape")
wait(0.3)
expect(visible("ControlsCanvas/ControlsEditor"), false, "the back key leaves the editor")
key("Escape")
wait(0.3)
expect(visible("MenuCanvas/SettingsPanel"), false, "and then the settings")

open("MenuCanvas/MainMenu/PlayButton", "MenuCanvas/ModeChoice")
shot("mode_choice")
open("MenuCanvas/ModeChoice/Box/Mode2Button", "MenuCanvas/Screens/ModeSelection2")
shot("maps_valley")
tap("MenuCanvas/Screens/ModeSelection2/BackButton")
wait(0.3)
open("MenuCanvas/MainMenu/PlayButton", "MenuCanvas/ModeChoice")
open("MenuCanvas/ModeChoice/Box/Mode1Button", "MenuCanvas/Screens/ModeSelection1")
shot("maps_island")
open("MenuCanvas/Screens/ModeSelection1/Map2Lock/UnlockButton", "MenuCanvas/AdConfirmationPanel")
shot("unlock_offer")
-- Turning the offer down may bring an interstitial up: the game, and this script with it,
-- stand still until it has closed itself.
tap("MenuCanvas/AdConfirmationPanel/Box/NoButton")
wait(0.3)
open("MenuCanvas/Screens/ModeSelection1/Map1", "MenuCanvas/Screens/LevelPanel0")
shot("levels")
key("Escape")
wait(0.3)
expect(visible("MenuCanvas/Screens/LevelPanel0"), false, "the back key leaves the levels")
expect(visible("MenuCanvas/Screens/ModeSelection1"), true, "for the maps")
key("Escape")
wait(0.3)
expect(visible("MenuCanvas/Screens/ModeSelection1"), false, "and then the maps")
