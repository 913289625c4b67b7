# Small stone house: a narrow cottage with a chimney and a hanging lamp.
anchor 3 8
base 1 6

fg / STONE_ROOF_TILES_SLOPE flipH
fg \ STONE_ROOF_TILES_SLOPE
fg R STONE_ROOF_TILES
fg W STONE_BRICK
fg C STONE_BRICK_BIG
fg F STONE_FLOOR
bg w STONE_WALL

foreground
.....C.
...RRC.
..RRRR\
/RRRRRR
......W
......W
......W
......W
WFFFFFW
end

background
.......
.......
.......
.......
.wwwww.
.wwwww.
.wwwww.
.wwwww.
.......
end

object wo/door_wooden 1 7
object wo/bed 3 7
object wo/hanging_lamp 3 4
element door 1 1
