-- save: unlocked
-- A level mid-fight, as a player sees it: the health bar after a hunter's blow, its direction
-- marker, the magazine, a hit on the crosshair and the radar with the targets round the player;
-- before the fight, a thumb on the move stick.
local play = require("play")
local shot = play.shot
-- Only the frames photographed are drawn.
play.unseen()
local LEVEL_SCENE = "Levels5to9"
local HUD = "Canvas/Hud"

wait_until(function() return scene() == "MainMenu" end, 10)
wait(0.6)
play.close_daily_reward()
play.into_level(2, 4, LEVEL_SCENE)
wait_until(function() return visible("Canvas/PauseButton") end, 15)
wait(1)
shot("level_start")

-- The thumb lands low on the left half and pushes up and to the right: the stick's ring where
-- it landed, the knob on its way to the rim; lifted, the stick is gone.
local thumb = hold({360, 300})
slide(thumb, {430, 390})
expect(visible(HUD .. "/MoveStick"), "the move stick under the thumb")
shot("level_stick")
release(thumb)
wait_frames(1)
expect(not visible(HUD .. "/MoveStick"), "the stick gone with the thumb")

-- The hunter's sweep, a small step a frame or two, until a blow has landed and a bullet hits
-- while its marker still shows; a revive, when the hunters win, lets the fight go on.
-- A blow is fresh for a dozen steps (a third of a second): its flash and marker are bright.
local health = text(HUD .. "/HealthBar/HealthText")
local hurt_at = -100
local steps = 0
local function mid_fight()
  local now = text(HUD .. "/HealthBar/HealthText")
  if now ~= health then
    health = now
    hurt_at = steps
  end
  return steps - hurt_at <= 12 and visible(HUD .. "/DamageDirection")
      and (visible(HUD .. "/HitMark 0") or visible(HUD .. "/KillMark 0"))
end
key("W", 4)
local direction = 1
while not mid_fight() do
  expect(scene() == LEVEL_SCENE and steps < 6000, "a hit while the hurt marker shows")
  if visible("Canvas/RevivePanel") then
    tap("Canvas/RevivePanel/Revive")
    wait_until(function() return not visible("Canvas/RevivePanel") end, 15)
  end
  drag({1450, 600}, {1450 + direction * 4, 600}, 0.02)
  steps = steps + 1
  if steps % 150 == 0 then direction = -direction end
end
shot("level_fight")
