# Wizard's house start cave: a brick tower room in a cavern, the study
# upstairs and the cauldron below, a ladder between them. Ways in at
# both ends of the cavern.
name radizid_house
anchor 23 22

fg S STONE
fg # STONE_BRICK
fg = WOOD_PLANKS
fg H LADDER
fg R STONE_ROOF_TILES
fg / STONE_ROOF_TILES_SLOPE flipH
fg \ STONE_ROOF_TILES_SLOPE
bg c CLAY_WALL
bg s STONE_WALL

foreground
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSS..................SSSSSSSSSSSSSS
SSSSSSSSS............................SSSSSSSSS
SSSSS....................................SSSSS
SSS............../RRRRRRRRRR\..............SSS
SS............./RRRRRRRRRRRRRR\.............SS
SS.........../RRRRRRRRRRRRRRRRRR\...........SS
SS..........######################..........SS
SS..........#....................#..........SS
SS..........#....................#..........SS
SS..........#....................#..........SS
SS..........#....................#..........SS
SS..........#....................#..........SS
SS..........#....................#..........SS
SS..........#H===================#..........SS
SS..........#H...................#..........SS
SS..........#H...................#..........SS
SS...........H..............................SS
SS...........H..............................SS
SS...........H..............................SS
SS...........H..............................SS
SSSSSSSSSSSS======================SSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
end

background
cccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccsssssssssssssssssssssscccccccccccc
ccccccccccccsssssssssssssssssssssscccccccccccc
ccccccccccccsssssssssssssssssssssscccccccccccc
ccccccccccccsssssssssssssssssssssscccccccccccc
ccccccccccccsssssssssssssssssssssscccccccccccc
ccccccccccccsssssssssssssssssssssscccccccccccc
ccccccccccccsssssssssssssssssssssscccccccccccc
ccccccccccccsssssssssssssssssssssscccccccccccc
ccccccccccccsssssssssssssssssssssscccccccccccc
ccccccccccccsssssssssssssssssssssscccccccccccc
ccccccccccccsssssssssssssssssssssscccccccccccc
ccccccccccccsssssssssssssssssssssscccccccccccc
ccccccccccccsssssssssssssssssssssscccccccccccc
ccccccccccccsssssssssssssssssssssscccccccccccc
ccccccccccccsssssssssssssssssssssscccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/hanging_lamp 23 9
object wo/bookshelves 17 14
object wo/bookshelves 21 14
object wo/bookshelves 25 14
object wo/table_2 29 14
object wo/books 31 14
object wo/stone_pile 6 21
object wo/door_wooden 12 21
object wo/torch_wall 16 18
object wo/cauldron 18 21
object wo/table_1 23 21
object wo/bed 29 21
object wo/torch_wall 31 18
object wo/door_wooden 33 21
object wo/lamp_stone 37 21
element door 5 4
element door_2 40 4
element start 25 4
