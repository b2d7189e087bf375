-- What many scenarios do the same way: a player on the main menu switching automatic fire,
-- going into a level of the first mode, hunting in it, and, in the window, photographing the
-- screens. `local play = require("play")`.
local play = {}

-- Closes the daily reward when the menu greets the player with it.
function play.close_daily_reward()
  if visible("DailyRewardCanvas/DailyRewardScreen") then
    tap("DailyRewardCanvas/DailyRewardScreen/Box/CloseButton")
  end
end

-- Sets automatic fire from the main menu's settings panel.
function play.set_auto_fire(on)
  tap("MenuCanvas/MainMenu/SettingsButton")
  if (pref("AutoFire") == 1) ~= on then
    tap("MenuCanvas/SettingsPanel/Box/AutoFireToggle")
  end
  expect(pref("AutoFire"), on and 1 or 0, on and "automatic fire is on" or "automatic fire is off")
  tap("MenuCanvas/SettingsPanel/Box/CloseButton")
end

-- From the main menu into level `level` (1 to 5) of map `map` (1 to 5) of the first mode,
-- through the gun shop with the gun the player has, until `level_scene` is the scene.
function play.into_level(map, level, level_scene)
  tap("MenuCanvas/MainMenu/PlayButton")
  tap("MenuCanvas/ModeChoice/Box/Mode1Button")
  local card = string.format("MenuCanvas/Screens/ModeSelection1/Map%d", map)
  wait_until(function() return visible(card) end)
  tap(card)
  -- The map opens its levels after a short transition and an interstitial ad.
  local panel = string.format("MenuCanvas/Screens/LevelPanel%d", (map - 1) * 5)
  wait_until(function() return visible(panel) end, 10)
  wait(1)
  tap(string.format("%s/Level%d", panel, level))
  wait_until(function() return scene() == "GunShop" end, 15)
  wait_until(function() return visible("Canvas/PlayButton") end, 15)
  wait(1)
  tap("Canvas/PlayButton")
  wait_until(function() return scene() == level_scene end, 30)
end

-- The hunter. Automatic fire is on (the game's default): the gun fires whenever the crosshair
-- is on a creature. The player walks a few steps in from the spawn, then sweeps the view left
-- and right over the far half of the arena, where the creatures walk, until the mission is
-- won. When the clock runs out or the creatures get the player first, the revive is taken
-- with a rewarded ad, as a player set on winning would, and the hunt goes on.
function play.hunt(level_scene, most_revives)
  local revives = 0
  key("W", 6)
  drag({1450, 600}, {1150, 600}, 0.5)  -- 60 degrees to the left: 0.2 degrees a pixel
  local direction = 1
  while scene() == level_scene do
    for _ = 1, 12 do
      if scene() ~= level_scene then
        break
      end
      if visible("Canvas/RevivePanel") then
        revives = revives + 1
        expect(revives <= most_revives, "won with at most " .. most_revives .. " revives")
        tap("Canvas/RevivePanel/Revive")
        wait_until(function() return not visible("Canvas/RevivePanel") end, 15)
      end
      drag({1450, 600}, {1450 + direction * 50, 600}, 10 / 12)  -- 12 degrees a second
    end
    direction = -direction
  end
  log("won with " .. revives .. " revives")
  return revives
end

-- In the window: from now on only the frames photographed are drawn; everything between them
-- is played unseen (fast_forward), so a script gets from one picture to the next as fast as
-- the machine goes.
function play.unseen()
  play.fast = true
  fast_forward(true)
end

-- In the window: checks the screen's layout and saves its picture as NAME-WxH.png.
function play.shot(name)
  local w, h = screen_size()
  wait_frames(3)
  check_screen()
  screenshot(string.format("%s-%dx%d.png", name, w, h))
  wait_frames(2)
  if play.fast then
    fast_forward(true)
  end
end

-- Taps `button` and waits for `screen` to show and its entrance to play.
function play.open(button, screen, timeout)
  tap(button)
  wait_until(function() return visible(screen) end, timeout or 10)
  wait(0.6)
end

return play
