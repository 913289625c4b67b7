# Ruins: two wall ends with a fallen lintel between them.
anchor 5 5

fg / STONE_BRICK_SLOPE flipH
fg = GRAYSTONE_LEDGE
fg B STONE_BRICK
bg w STONE_WALL_OLD

foreground
..........
=.......=.
..........
..........
B........B
BB..//..BB
end

background
w........w
ww......ww
ww......ww
ww.w....ww
wwww...www
wwwwwwwwww
end
