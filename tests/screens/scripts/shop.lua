-- save: unlocked
-- The gun shop before and after each choice, checked and photographed: the gun in hand, a
-- gun not owned with its price, the notice of the coins missing for one out of reach, and a
-- gun bought and equipped; then the back key leaves for the main menu.
local play = require("play")
local shot, open = play.shot, play.open
play.unseen()

wait_until(function() return scene() == "MainMenu" end, 10)
wait(0.6)
open("MenuCanvas/MainMenu/PlayButton", "MenuCanvas/ModeChoice")
open("MenuCanvas/ModeChoice/Box/Mode1Button", "MenuCanvas/Screens/ModeSelection1")
open("MenuCanvas/Screens/ModeSelection1/Map1", "MenuCanvas/Screens/LevelPanel0")
tap("MenuCanvas/Screens/LevelPanel0/Level1")
wait_until(function() return scene() == "GunShop" end, 15)
wait_until(function() return visible("Canvas/PlayButton") end, 15)
wait(1)
expect(text("Canvas/EquipButton/Caption"), "EQUIPPED", "the gun in hand is equipped")

-- A gun not owned, within the balance: locked, with its price to buy.
tap("Canvas/GunShowBox0/GunButton1")
wait(0.3)
expect(text("Canvas/EquipButton/Caption"), "LOCKED", "a gun not owned is locked")
shot("gun_shop_locked")

-- The last box's sniper costs more than the purse holds.
tap("Canvas/BoxButton4")
wait(1)
tap("Canvas/GunShowBox4/GunButton9")
wait(0.3)
tap("Canvas/BuyButton")
wait(0.3)
expect(visible("Canvas/NotEnoughCoins"), true, "the notice shows")
shot("gun_shop_short")
wait(3.2)

-- Bought: owned, in hand, and the play button back.
tap("Canvas/BoxButton0")
wait(1)
tap("Canvas/GunShowBox0/GunButton1")
wait(0.3)
tap("Canvas/BuyButton")
wait(0.3)
expect(text("Canvas/EquipButton/Caption"), "EQUIPPED", "a bought gun is equipped")
shot("gun_shop_bought")

key("Escape")
wait_until(function() return scene() == "MainMenu" end, 10)
