# Small stone house: one room under a stone roof, a bed and a table. Stands
# on its bottom row, the ground row; the element door marks the door gap's
# lowest cell.
anchor 3 7
base 1 6

fg / STONE_ROOF_TILES_SLOPE flipH
fg \ STONE_ROOF_TILES_SLOPE
fg R STONE_ROOF_TILES
fg W STONE_BRICK
fg G GLASS
fg F STONE_FLOOR
bg w STONE_WALL

foreground
..RRR..
./RRR\.
/RRRRR\
......W
......G
......W
......W
WFFFFFW
end

background
.......
.......
.......
.wwwww.
.wwwww.
.wwwww.
.wwwww.
.......
end

object wo/door_wooden 1 6
object wo/bed 3 6
element door 1 1
