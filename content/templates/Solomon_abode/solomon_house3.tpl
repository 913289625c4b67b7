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
S......................./RRRRRR\.......................S
S...................../RRRRRRRRRR\.....................S
S................../RRRRRRRRRRRRRRRR\..................S
S...................################...................S
S...................#..............#...................S
S...................#..............#...................S
S......................................................S
S......................................................S
S......................................................S
S......................................................S
Sddddd....dddddddddS================SddddddddddddddddddS
Sddddd....dddddddddSSSSSSSSSSSSSSSSSSddddddddddddddddddS
SddddddddddddddddddSSSSSSSSSSSSSSSSSSddddddddddddddddddS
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
ccccccccccccccccccccsssssssssssssssscccccccccccccccccccc
ccccccccccccccccccccsssssssssssssssscccccccccccccccccccc
ccccccccccccccccccccsssssssssssssssscccccccccccccccccccc
ccccccccccccccccccccsssssssssssssssscccccccccccccccccccc
ccccccccccccccccccccsssssssssssssssscccccccccccccccccccc
ccccccccccccccccccccsssssssssssssssscccccccccccccccccccc
ccccccccccccccccccccsssssssssssssssscccccccccccccccccccc
ccccccccccccccccccccsssssssssssssssscccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/door_wooden 20 24
object wo/door_wooden 35 24
object wo/torch_wall 22 20
object wo/bed 23 24
object wo/moon_machine 27 24
object wo/stool 30 24
object wo/bookshelves 32 24
object wo/torch_wall 33 20
object wo/stone_pile 17 24
element door 3 5
element door_2 52 5
element start 29 5
element spawn_solomon 44 5
element tree 14 5
element tree 41 5
element tree 49 5
element wo 25 5
element wo 29 5
fluid water 6 25
fluid water 7 25
fluid water 8 25
fluid water 9 25
fluid water 6 26
fluid water 7 26
fluid water 8 26
fluid water 9 26
