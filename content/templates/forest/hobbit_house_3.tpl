# Hobbit house: a small mound, just a door, a stool and a lamp.
anchor 3 7
base 1 7

fg M MOSS
fg S SOIL
fg ( SOIL_SLOPE flipH
fg ) SOIL_SLOPE
fg W WOOD_PLANKS
bg w WOOD_HUT_WALL

foreground
..(MM)..
.(SSSS).
.SSSSSS)
......SS
......SS
......SS
......SS
SWWWWWSS
end

background
........
........
........
.wwwww..
.wwwww..
.wwwww..
.wwwww..
........
end

object wo/door_wooden 1 6
object wo/stool 4 6
object wo/hanging_lamp 3 3
element door 1 1
