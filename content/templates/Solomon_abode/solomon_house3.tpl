# Solomon's house: a stone cottage between two garden caves, a pond in
# the west one. Ways in at both ends.
name solomon_house3
anchor 28 25

fg S STONE
fg # GRAYSTONE
fg = WOOD_PLANKS
fg d SOIL
fg R STONE_ROOF_TILES
fg / STONE_ROOF_TILES_SLOPE flipH
fg \ STONE_ROOF_TILES_SLOPE
bg c CLAY_WALL
bg s STONE_WALL_OLD

foreground
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSS............SSSSSSSSSSSSSSSSSSSSSSSS............SSSS
SS................SSSSSSSSSSSSSSSSSSSS................SS
S...................SSSSSSSSSSSSSSSS...................S
S.....................SSSSSSSSSSSS.....................S
S.......................SSSSSSSS.......................S
S.........................SSSS.........................S
S......................................................S
S......................................................S
S......................................................S
S......................................................S
S......................................................S
S......................................................S
S......................................................S
S...................../RRRRRRRRRR\.....................S
S................../RRRRRRRRRRRRRRRR\..................S
S................/RRRRRRRRRRRRRRRRRRRR\................S
S.................####################.................S
S.................#..................#.................S
S.................#..................#.................S
S......................................................S
S......................................................S
S......................................................S
S......................................................S
Sddddd....dddddddS====================SddddddddddddddddS
Sddddd....dddddddSSSSSSSSSSSSSSSSSSSSSSddddddddddddddddS
SddddddddddddddddSSSSSSSSSSSSSSSSSSSSSSddddddddddddddddS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
end

background
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccsssssssssssssssssssscccccccccccccccccc
ccccccccccccccccccsssssssssssssssssssscccccccccccccccccc
ccccccccccccccccccsssssssssssssssssssscccccccccccccccccc
ccccccccccccccccccsssssssssssssssssssscccccccccccccccccc
ccccccccccccccccccsssssssssssssssssssscccccccccccccccccc
ccccccccccccccccccsssssssssssssssssssscccccccccccccccccc
ccccccccccccccccccsssssssssssssssssssscccccccccccccccccc
ccccccccccccccccccsssssssssssssssssssscccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/door_wooden 18 24
object wo/door_wooden 37 24
object wo/torch_wall 21 20
object wo/bed 22 24
object wo/moon_machine 28 24
object wo/bookshelves 35 24
object wo/torch_wall 34 20
object wo/stone_pile 15 24
element door 3 5
element door_2 52 5
element start 28 5
element spawn_solomon 46 5
element tree 13 5
element tree 43 5
element tree 49 5
# The chests and the checkpoint the plan puts by the house (see the README).
element wo 25 5
element wo 31 5
element wo 33 5
fluid water 6 25
fluid water 7 25
fluid water 8 25
fluid water 9 25
fluid water 6 26
fluid water 7 26
fluid water 8 26
fluid water 9 26
