# Timber lock-up: a narrow cell behind bars.
anchor 3 7
base 1 5

fg / STONE_ROOF_TILES_SLOPE flipH
fg F WOOD_PLANKS
fg I IRON_RAILING
fg R STONE_ROOF_TILES
fg S SOIL
fg W WOOD_PLANKS
fg \ STONE_ROOF_TILES_SLOPE
bg w WOOD_WALL

foreground
../R\..
./RRR\.
/RRRRR\
.....W.
.....I.
.....I.
.....W.
SFFFFFS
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
element spawn 3 1
