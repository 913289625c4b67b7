# Ruins: a broken wall, rubble at both ends.
anchor 3 4

fg B STONE_BRICK
fg G STONE_BRICK_BIG
fg \ STONE_BRICK_SLOPE
bg w STONE_WALL_OLD

foreground
.......
.......
.......
B.....\
BG...GB
end

background
.w.....
ww..w..
www.ww.
wwwwwww
wwwwwww
end
