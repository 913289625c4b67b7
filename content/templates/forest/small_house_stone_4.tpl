# Small stone house: a lean-to with a sloping roof and a barrel inside.
anchor 3 7
base 1 6

fg \ STONE_ROOF_TILES_SLOPE
fg R STONE_ROOF_TILES
fg W STONE_BRICK
fg F STONE_FLOOR
bg w STONE_WALL_OLD

foreground
RR\....
RRRR\..
WRRRRR\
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
.wwwww.
.wwwww.
.wwwww.
.wwwww.
.......
end

object wo/door_wooden 1 6
object wo/barrel 4 6
object wo/bed 2 6
element door 1 1
