# Stone lock-up: a narrow cell behind bars.
anchor 3 7
base 1 5

fg / REDSTONE_ROOF_TILES_SLOPE flipH
fg F STONE_FLOOR
fg I IRON_RAILING
fg R REDSTONE_ROOF_TILES
fg S SOIL
fg W STONE_BRICK
fg \ REDSTONE_ROOF_TILES_SLOPE
bg w STONE_WALL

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
