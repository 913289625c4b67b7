# Solomon's house: a timber house on a mossy shelf above a garden cave,
# two steps up from the pond and the trees. Ways in at the garden's west
# end and on the shelf east of the house.
name solomon_house4
anchor 29 27

fg S STONE
fg M MOSS
fg W WOOD_PLANKS
fg = WOOD_PLANKS
fg d SOIL
fg R REDSTONE_ROOF_TILES
fg / REDSTONE_ROOF_TILES_SLOPE flipH
fg \ REDSTONE_ROOF_TILES_SLOPE
bg c CLAY_WALL
bg m MOSS_WALL
bg w WOOD_WALL

foreground
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSS..............SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSS...................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SS.......................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
S...........................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
S..............................SSSSSSSSSSSSSSSSSSSSSSSSSSS
S.................................SSSSSSSSSSSSSSSSSSSSSSSS
S.....................................SSSSSSSSSSSSSSSSSSSS
S.........................................SSSSSSSSSSSSSSSS
S.............................................SSSSSSSSSSSS
S.................................................SSSSSSSS
S....................................................SSSSS
S......................................................SSS
S.................................../RRRRRRRR\...........S
S................................/RRRRRRRRRRRRRR\........S
S............................./RRRRRRRRRRRRRRRRRRRR\.....S
S..............................WWWWWWWWWWWWWWWWWWWW......S
S..............................W..................W......S
S..............................W..................W......S
S........................................................S
S........................................................S
S........................................................S
S........................................................S
S............................MM====================MMMMMMS
S...........................MSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
S..........................MSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
Sdddddddddddd....ddddddddddSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
Sdddddddddddd....ddddddddddSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SddddddddddddddddddddddddddSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
end

background
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccwwwwwwwwwwwwwwwwwwwwccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccwwwwwwwwwwwwwwwwwwwwccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccwwwwwwwwwwwwwwwwwwwwccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccwwwwwwwwwwwwwwwwwwwwccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccwwwwwwwwwwwwwwwwwwwwccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccwwwwwwwwwwwwwwwwwwwwccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccwwwwwwwwwwwwwwwwwwwwccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccwwwwwwwwwwwwwwwwwwwwccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cmmmmmmmmmmmmmmmmmmmmmmmmmmccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/door_wooden 31 23
object wo/door_wooden 50 23
object wo/torch_wall 33 19
object wo/bed 35 23
object wo/moon_machine 43 23
object wo/bookshelves 48 23
object wo/torch_wall 47 19
object wo/stone_pile 25 26
element door 3 5
element door_2 54 8
element start 44 8
element spawn_solomon 42 8
element tree 6 5
element tree 11 5
element tree 21 5
# The chests and the checkpoint the plan puts by the house (see the README).
element wo 38 8
element wo 40 8
element wo 46 8
fluid water 13 27
fluid water 14 27
fluid water 15 27
fluid water 16 27
fluid water 13 28
fluid water 14 28
fluid water 15 28
fluid water 16 28
