# Ruins: the stump of an arch, its lintel a ledge.
anchor 4 5

fg / STONE_BRICK_SLOPE flipH
fg B STONE_BRICK
fg \ STONE_BRICK_SLOPE
fg _ STONE_PLATFORM
bg t STONE_WALL_TOP
bg v STONE_WALL

foreground
.........
..___....
.........
.........
.........
/B.....B\
end

background
.tttt....
.vvvvv...
.v...vv..
.v....v..
.v....v..
vv....vv.
end
