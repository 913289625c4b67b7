# Hobbit house: a long low mound, a bed at the back and a barrel by the door.
anchor 6 7
base 1 11

fg M MOSS
fg S SOIL
fg ( SOIL_SLOPE flipH
fg ) SOIL_SLOPE
fg G GLASS
fg W WOOD_PLANKS
bg w WOOD_HUT_WALL

foreground
.....(MMM)...
..(MMSSSSSM).
.SSSSSSSSSSS)
..........SSS
..........GSS
..........SSS
..........SSS
SWWWWWWWWWWSS
end

background
.............
.............
.............
.wwwwwwwww...
.wwwwwwwww...
.wwwwwwwww...
.wwwwwwwww...
.............
end

object wo/door_wooden 1 6
object wo/barrel 3 6
object wo/bed 7 6
object wo/hanging_lamp 5 3
element door 1 1
