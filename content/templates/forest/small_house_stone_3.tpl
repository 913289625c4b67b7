# Small stone house: a wider house with two windows, a table and a bed.
anchor 4 7
base 1 8

fg / STONE_ROOF_TILES_SLOPE flipH
fg \ STONE_ROOF_TILES_SLOPE
fg R STONE_ROOF_TILES
fg W STONE_BRICK
fg G GLASS
fg F STONE_FLOOR
bg w STONE_WALL

foreground
...RRRR...
.//RRRR\\.
/RRRRRRRR\
........GW
........GW
........WW
........WW
WFFFFFFFWW
end

background
..........
..........
..........
.wwwwwww..
.wwwwwww..
.wwwwwww..
.wwwwwww..
..........
end

object wo/door_wooden 1 6
object wo/bed 5 6
object wo/table_1 2 6
element door 1 1
