-- save: unlocked
-- A player well into the game: the gun shop, then each of the five arenas in play (from the
-- player's start, then from above: straight down and from high over the start), the level's
-- pause screen, and back to the menu, checked and photographed.
local play = require("play")
local shot, open = play.shot, play.open
-- Only the frames photographed are drawn.
play.unseen()

wait_until(function() return scene() == "MainMenu" end, 10)
wait(0.6)
for map = 1, 5 do
  open("MenuCanvas/MainMenu/PlayButton", "MenuCanvas/ModeChoice")
  open("MenuCanvas/ModeChoice/Box/Mode1Button", "MenuCanvas/Screens/ModeSelection1")
  local panel = string.format("MenuCanvas/Screens/LevelPanel%d", (map - 1) * 5)
  open(string.format("MenuCanvas/Screens/ModeSelection1/Map%d", map), panel)
  if map == 2 then shot("levels_open") end
  tap(panel .. "/Level1")
  wait_until(function() return scene() == "GunShop" end, 15)
  wait_until(function() return visible("Canvas/PlayButton") end, 15)
  wait(1)
  if map == 1 then shot("gun_shop") end
  tap("Canvas/PlayButton")
  wait_until(function() return scene():find("^Levels") ~= nil end, 30)
  wait_until(function() return visible("Canvas/PauseButton") end, 15)
  wait(2)
  shot(string.format("arena%d", map))
  -- The arena from above, its far wall at the top, then from high behind the start.
  view_from(0, 96, 0, 90, 0)
  shot(string.format("arena%d_from_above", map))
  view_from(0, 55, -88, 32, 0)
  shot(string.format("arena%d_overview", map))
  view_from()
  if map == 1 then
    -- The gun in hand is the lit button; another gun put in hand takes the mark.
    tap("Canvas/GunsPanel/GunButton3")
    wait(0.5)
    shot("arena1_gun")
  end
  tap("Canvas/PauseButton")
  wait_until(function() return visible("Canvas/PauseScreen") end, 5)
  if map == 1 then shot("pause") end
  tap("Canvas/PauseScreen/MainMenu")
  wait_until(function() return scene() == "MainMenu" end, 30)
  wait(1)
end
