# Hobbit house: a wide mound with a chimney, a bed and a table inside.
anchor 6 7
base 1 10

fg M MOSS
fg S SOIL
fg ( SOIL_SLOPE flipH
fg ) SOIL_SLOPE
fg G GLASS
fg W WOOD_PLANKS
fg C STONE_BRICK
bg w WOOD_HUT_WALL

foreground
....(MMCM)..
...(SSSCSS).
.SSSSSSSSSS)
.........SSS
.........GSS
.........SSS
.........SSS
SWWWWWWWWWSS
end

background
............
............
............
.wwwwwwww...
.wwwwwwww...
.wwwwwwww...
.wwwwwwww...
............
end

object wo/door_wooden 1 6
object wo/bed 6 6
object wo/table_1 3 6
object wo/hanging_lamp 5 3
element door 1 1
