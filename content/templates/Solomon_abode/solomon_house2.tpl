# Solomon's house: a two-storey timber house at the east end of the
# cavern, the garden and its pond under the high roof to the west. A
# ladder inside climbs to the loft.
name solomon_house2
anchor 30 27

fg S STONE
fg W WOOD_PLANKS
fg = WOOD_PLANKS
fg G GLASS
fg H LADDER
fg d SOIL
fg R REDSTONE_ROOF_TILES
fg / REDSTONE_ROOF_TILES_SLOPE flipH
fg \ REDSTONE_ROOF_TILES_SLOPE
bg c CLAY_WALL
bg w WOOD_WALL

foreground
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSS..............SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSS....................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SS........................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SS...........................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
S..............................SSSSSSSSSSSSSSSSSSSSSSSSSSSSS
S.................................SSSSSSSSSSSSSSSSSSSSSSSSSS
S.....................................SSSSSSSSSSSSSSSSSSSSSS
S..........................................SSSSSSSSSSSSSSSSS
S...............................................SSSSSSSSSSSS
S...................................................SSSSSSSS
S......................................................SSSSS
S........................................................SSS
S................................../RRRRRRRRR\............SS
S................................/RRRRRRRRRRRRR\..........SS
S............................/RRRRRRRRRRRRRRRRRRRRR\......SS
S.............................W...................W.......SS
S.............................G...................G.......SS
S.............................G...................G.......SS
S.............................W...................W.......SS
S.............................W================H==W.......SS
S.............................W................H..W.......SS
S..............................................H..........SS
S..............................................H..........SS
S..............................................H..........SS
S..............................................H..........SS
Sddddddddddddddddd....dddddddS=====================SSSSSSSSS
Sddddddddddddddddd....dddddddSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SddddddddddddddddddddddddddddSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
end

background
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwccccccccc
ccccccccccccccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwccccccccc
ccccccccccccccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwccccccccc
ccccccccccccccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwccccccccc
ccccccccccccccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwccccccccc
ccccccccccccccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwccccccccc
ccccccccccccccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwccccccccc
ccccccccccccccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwccccccccc
ccccccccccccccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwccccccccc
ccccccccccccccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwccccccccc
ccccccccccccccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwccccccccc
ccccccccccccccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/door_wooden 30 26
object wo/door_wooden 50 26
object wo/torch_wall 32 23
object wo/moon_machine 35 26
object wo/chair_right 39 26
object wo/table_2 41 26
object wo/chair_left 43 26
object wo/torch_wall 45 23
object wo/bed 33 20
object wo/bookshelves 38 20
object wo/crates 42 20
object wo/torch_wall 44 18
element door 3 5
element door_2 55 5
element start 37 5
element spawn_solomon 35 11
element tree 5 5
element tree 12 5
element tree 23 5
# The chests and the checkpoint the plan puts by the house: the ground
# floor is too low to hop a chest in comfort, so they stand in the garden.
element wo 8 5
element wo 15 5
element wo 26 5
fluid water 18 27
fluid water 19 27
fluid water 20 27
fluid water 21 27
fluid water 18 28
fluid water 19 28
fluid water 20 28
fluid water 21 28
