# Hobbit house: a mound with two round windows and a shelf of jars.
anchor 5 7
base 1 9

fg M MOSS
fg S SOIL
fg ( SOIL_SLOPE flipH
fg ) SOIL_SLOPE
fg G GLASS
fg W WOOD_PLANKS
fg P WOOD_SLOT
bg w WOOD_HUT_WALL

foreground
...(MMM)...
..(SSSSS)..
.SSSSSSSS).
........SS)
........GSS
.....PPPSSS
........GSS
SWWWWWWWWSS
end

background
...........
...........
...........
.wwwwwww...
.wwwwwww...
.wwwwwww...
.wwwwwww...
...........
end

object wo/door_wooden 1 6
object wo/misc_jars 6 4
object wo/table_1 3 6
element door 1 1
