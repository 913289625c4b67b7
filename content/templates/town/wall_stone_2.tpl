# Taller garden wall with a railing along its top.
anchor 1 3

fg r STONE_RAILING
bg W STONE_WALL
bg T STONE_WALL_TOP

foreground
rr
..
..
..
end

background
..
TT
WW
WW
end
