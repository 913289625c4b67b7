# Open well: a stone rim round a shaft of water, a winch beam high over it.
anchor 2 6

fg S STONE_BRICK_BIG
fg B WOOD_BEAM
fg L WOOD_PLANKS
bg w STONE_WALL

foreground
LLLLL
B...B
B...B
B...B
B...B
S...S
S...S
S...S
SSSSS
end

background
.....
.....
.....
.....
.....
.....
.www.
.www.
.....
end

fluid water 1 6
fluid water 2 6
fluid water 3 6
fluid water 1 7
fluid water 2 7
fluid water 3 7
