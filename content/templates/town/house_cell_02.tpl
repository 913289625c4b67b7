# Timber lock-up with two rooms of bars.
anchor 4 8
base 1 7

fg / STONE_ROOF_TILES_SLOPE flipH
fg F WOOD_PLANKS
fg I IRON_RAILING
fg R STONE_ROOF_TILES
fg S SOIL
fg W WOOD_PLANKS
fg \ STONE_ROOF_TILES_SLOPE
bg w WOOD_WALL

foreground
../RRR\..
./RRRRR\.
/RRRRRRR\
.W.....W.
.I.......
.I.......
.I.......
.W.......
SFFFFFFFS
end

background
.........
.........
.........
.wwwwwww.
.wwwwwww.
.wwwwwww.
.wwwwwww.
.wwwwwww.
.........
end

object wo/door_wooden 7 7
object wo/bones 3 7
object wo/sack 5 7
element door 7 1
element spawn 4 1
element spawn 5 1
