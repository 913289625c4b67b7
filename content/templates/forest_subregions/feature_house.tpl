# House cave: a wooden cottage standing in a wide cavern, side caves
# with an entrance each.
name feature_house
anchor 45 13

fg # WOOD_PLANKS
fg R REDSTONE_ROOF_TILES
fg S STONE
bg c CLAY_WALL
bg h WOOD_HUT_WALL

foreground
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS.SSSSSSSSS........SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS.......................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSS..........................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSS...........................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSS.....SSSSSSSSSSSSSSSSS.............................SSSSSSSSSSSSSSSSSSSSSS....SSSSSSSS
SSSS........SSSSSSSSSSSSSS...............................SSSSSSSSSSSSSSSSSSSSS........SSSS
SSSS.........SSSSSSSSSSSS...................................SSSSSSSSSSSSSSSSSS.........SSS
SSSS..........SSSSSSSSS.............RRRRRRRRRRRRRRRRRRR.................SSSSSS...........S
SSSS..........SSSSSSSS.............RRRRRRRRRRRRRRRRRRRRR...................SS............S
SSS............SSSSS..............RRRRRRRRRRRRRRRRRRRRRRR................................S
S...............SS...............RRRRRRRRRRRRRRRRRRRRRRRRR................................
S.................................#######################.................................
S.................................#######################.................................
SSSSSSSSSSSS......................##...................##..........................SSSSSSS
SSSSSSSSSSSSS.....................##...................##...........................SSSSSS
SSSSSSSSSSSSSS....................##...................##...........................SSSSSS
SSSSSSSSSSSSS.......................................................................SSSSSS
SSSSSSSSSSSSS.......................................................................SSSSSS
SSSSSSSSSSSSS.......................................................................SSSSSS
SSSSSSSSSSSSS.......................................................................SSSSSS
SSSSSSSSSSSSS.......................................................................SSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
end

background
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccchhhhhhhhhhhhhhhhhhhhhhhccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccchhhhhhhhhhhhhhhhhhhhhhhccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccchhhhhhhhhhhhhhhhhhhhhhhccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccchhhhhhhhhhhhhhhhhhhhhhhccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccchhhhhhhhhhhhhhhhhhhhhhhccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccchhhhhhhhhhhhhhhhhhhhhhhccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccchhhhhhhhhhhhhhhhhhhhhhhccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccchhhhhhhhhhhhhhhhhhhhhhhccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccchhhhhhhhhhhhhhhhhhhhhhhccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccchhhhhhhhhhhhhhhhhhhhhhhccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/bed 38 23
object wo/table_1 50 23
object wo/torch_wall 40 19
object wo/torch_wall 50 19
object wo/stone_pile 2 15
object wo/glow_wyrm 2 13
object wo/glow_wyrm 11 8
object wo/stone_pile 20 23
object wo/glow_wyrm 20 12
object wo/stone_pile 29 23
object wo/glow_wyrm 29 5
object wo/glow_wyrm 38 16
object wo/stone_pile 38 9
object wo/glow_wyrm 38 4
object wo/glow_wyrm 47 16
object wo/stone_pile 47 9
object wo/glow_wyrm 47 3
object wo/stone_pile 56 23
object wo/glow_wyrm 56 19
object wo/stone_pile 56 11
object wo/glow_wyrm 56 8
object wo/stone_pile 65 23
object wo/glow_wyrm 65 10
object wo/stone_pile 74 23
object wo/glow_wyrm 74 11
object wo/stone_pile 83 23
object wo/glow_wyrm 83 17
object wo/glow_wyrm 83 8
element door 8 11
element door_2 82 11
element start 45 3
