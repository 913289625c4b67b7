# Ruins: a low wall of big stones.
anchor 3 3

fg / STONE_BRICK_SLOPE flipH
fg B STONE_BRICK
fg G STONE_BRICK_BIG
fg \ STONE_BRICK_SLOPE
bg w STONE_WALL_OLD

foreground
......
......
/GG\..
BBBBB\
end

background
..ww..
.wwww.
wwwwww
wwwwww
end
