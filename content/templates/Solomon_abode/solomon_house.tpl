# Solomon's house: a stone cottage at the west end of a high cavern, a
# garden with a pond under the dome to the east. Ways in at both ends.
name solomon_house
anchor 32 26

fg S STONE
fg # STONE_BRICK
fg = WOOD_PLANKS
fg d SOIL
fg R STONE_ROOF_TILES
fg / STONE_ROOF_TILES_SLOPE flipH
fg \ STONE_ROOF_TILES_SLOPE
bg c CLAY_WALL
bg s STONE_WALL

foreground
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS...................SSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS.........................SSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSS..............................SSSS
SSSSSSSSSSSSSSSSSSSSSSSSSS...................................SSS
SSSSSSSSSSSSSSSSSSSSSS........................................SS
SSSSSSSSSSSSSSSSSS.............................................S
SSSSSSSSSSSS...................................................S
SSSSSSSS.......................................................S
SSSSS..........................................................S
SSS............................................................S
SS.............................................................S
S..............................................................S
S..............................................................S
S............./RRRRRRRRRR\.....................................S
S.........../RRRRRRRRRRRRRR\...................................S
S........./RRRRRRRRRRRRRRRRRR\.................................S
S....../RRRRRRRRRRRRRRRRRRRRRRRR\..............................S
S.......########################...............................S
S.......#......................#...............................S
S.......#......................#...............................S
S..............................................................S
S..............................................................S
S..............................................................S
S..............................................................S
SSSSSSSS========================Sdddddddddddddddd....ddddddddddS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSdddddddddddddddd....ddddddddddS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSddddddddddddddddddddddddddddddS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
end

background
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccsssssssssssssssssssssssscccccccccccccccccccccccccccccccc
ccccccccsssssssssssssssssssssssscccccccccccccccccccccccccccccccc
ccccccccsssssssssssssssssssssssscccccccccccccccccccccccccccccccc
ccccccccsssssssssssssssssssssssscccccccccccccccccccccccccccccccc
ccccccccsssssssssssssssssssssssscccccccccccccccccccccccccccccccc
ccccccccsssssssssssssssssssssssscccccccccccccccccccccccccccccccc
ccccccccsssssssssssssssssssssssscccccccccccccccccccccccccccccccc
ccccccccsssssssssssssssssssssssscccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/door_wooden 8 25
object wo/door_wooden 31 25
object wo/torch_wall 10 21
object wo/bed 12 25
object wo/bookshelves 16 25
object wo/moon_machine 21 25
object wo/table_1 28 25
object wo/torch_wall 29 21
object wo/barrel 41 25
element door 3 4
element door_2 60 4
element start 14 4
element spawn_solomon 28 4
element tree 38 4
element tree 45 4
element tree 57 4
# The chests and the checkpoint the plan puts by the house (see the README).
element wo 18 4
element wo 24 4
element wo 26 4
fluid water 49 26
fluid water 50 26
fluid water 51 26
fluid water 52 26
fluid water 49 27
fluid water 50 27
fluid water 51 27
fluid water 52 27
