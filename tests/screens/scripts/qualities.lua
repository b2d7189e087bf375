-- save: unlocked
-- The first arena at each graphics quality, chosen on the settings panel as a player would:
-- LOW without the sun's shadows and with a smaller 3-D view, MEDIUM, then HIGH; each a moment
-- after the player fires into the ground in front of the cover, so the smoke and dust show.
local play = require("play")
local shot, open = play.shot, play.open
play.unseen()

wait_until(function() return scene() == "MainMenu" end, 10)
wait(0.6)
for _, quality in ipairs({"LOW", "MEDIUM", "HIGH"}) do
  open("MenuCanvas/MainMenu/SettingsButton", "MenuCanvas/SettingsPanel")
  for _ = 1, 3 do
    if text("MenuCanvas/SettingsPanel/Box/QualityButton") == "GRAPHICS: " .. quality then
      break
    end
    tap("MenuCanvas/SettingsPanel/Box/QualityButton")
  end
  expect(pref("GraphicsQuality"), quality, "the panel stores the quality chosen")
  if quality == "LOW" then shot("settings_quality") end
  tap("MenuCanvas/SettingsPanel/Box/CloseButton")
  open("MenuCanvas/MainMenu/PlayButton", "MenuCanvas/ModeChoice")
  open("MenuCanvas/ModeChoice/Box/Mode1Button", "MenuCanvas/Screens/ModeSelection1")
  open("MenuCanvas/Screens/ModeSelection1/Map4", "MenuCanvas/Screens/LevelPanel15")
  tap("MenuCanvas/Screens/LevelPanel15/Level3")
  wait_until(function() return scene() == "GunShop" end, 15)
  wait_until(function() return visible("Canvas/PlayButton") end, 15)
  wait(1)
  tap("Canvas/PlayButton")
  wait_until(function() return scene():find("^Levels") ~= nil end, 30)
  wait_until(function() return visible("Canvas/PauseButton") end, 15)
  wait(2)
  -- Down at the ground a few metres ahead, and a short burst.
  drag({1450, 700}, {1450, 640}, 0.3)
  local finger = hold("Canvas/FireButton")
  wait(0.5)
  release(finger)
  wait(0.1)
  shot(string.format("arena4_%s", string.lower(quality)))
  tap("Canvas/PauseButton")
  wait_until(function() return visible("Canvas/PauseScreen") end, 5)
  tap("Canvas/PauseScreen/MainMenu")
  wait_until(function() return scene() == "MainMenu" end, 30)
  wait(1)
end
