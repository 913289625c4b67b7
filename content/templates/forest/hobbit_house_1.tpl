# Hobbit house: a room dug into a grassy mound, the door in its open side,
# a round window in the far side. Stands on its bottom row, the ground row;
# the element door marks the door gap's lowest cell.
anchor 4 7
base 1 8

fg M MOSS
fg S SOIL
fg ( SOIL_SLOPE flipH
fg ) SOIL_SLOPE
fg G GLASS
fg W WOOD_PLANKS
bg w WOOD_HUT_WALL

foreground
...(MM)...
..(SSSS)..
.SSSSSSS).
.......SS)
.......GSS
.......SSS
.......SSS
SWWWWWWWSS
end

background
..........
..........
..........
.wwwwww...
.wwwwww...
.wwwwww...
.wwwwww...
..........
end

object wo/door_wooden 1 6
object wo/table_1 4 6
object wo/stool 3 6
object wo/hanging_lamp 4 3
element door 1 1
