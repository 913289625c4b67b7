# Contract house start: a timber hideout in a low cave, crates by the
# contract machine at the east wall. Ways in at both ends; the solid
# furniture keeps two columns clear of either door.
name outlaw_start
anchor 24 20

fg S STONE
fg W WOOD_PLANKS
fg = WOOD_PLANKS
fg G GLASS
fg / WOOD_PLANKS_SLOPE flipH
fg \ WOOD_PLANKS_SLOPE
bg c CLAY_WALL
bg w WOOD_HUT_WALL

foreground
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSS........................SSSSSSSSSSSS
SSSSSS....................................SSSSSS
SSS..........................................SSS
SS............................................SS
SS............................................SS
SS............................................SS
SS............................................SS
SS............................................SS
SS.........../====================\...........SS
SS........./========================\.........SS
SS..........WWWWWWWWWWWWWWWWWWWWWWWW..........SS
SS..........W......................W..........SS
SS..........G......................G..........SS
SS..........W......................W..........SS
SS............................................SS
SS............................................SS
SS............................................SS
SS............................................SS
SSSSSSSSSSSS========================SSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
end

background
cccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccc
ccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccc
ccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccc
ccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccc
ccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccc
ccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccc
ccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccc
ccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccc
ccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/door_wooden 12 19
object wo/torch_wall 14 15
object wo/bed 16 19
object wo/chair_right 19 19
object wo/table_2 21 19
object wo/chair_left 23 19
object wo/hanging_lantern 24 13
object wo/moon_machine_contract 29 19
object wo/crates 25 19
object wo/torch_wall 33 15
object wo/door_wooden 35 19
element door 5 4
element door_2 42 4
element start 18 4
