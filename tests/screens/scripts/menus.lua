-- Every screen of the boot and the main menu scene on a first launch, checked and
-- photographed: the boot, the daily reward, the main menu and its dialogs, the settings and
-- the fire-button layout editor, both modes' maps with their locks, the unlock offer, a map's
-- levels.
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
  tap("DailyRewardCanvas/DailyRewardScreen/Box/CloseButton")
  wait(0.3)
end
shot("main_menu")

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
open("MenuCanvas/SettingsPanel/Box/ControlsButton", "ControlsCanvas/ControlsEditor")
shot("layout_editor")
tap("ControlsCanvas/ControlsEditor/BackButton")
wait(0.3)
tap("MenuCanvas/SettingsPanel/Box/CloseButton")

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
