# Ruins: scattered blocks, moss over them.
anchor 3 2

fg / STONE_BRICK_SLOPE flipH
fg B STONE_BRICK
fg G STONE_BRICK_BIG
fg m MOSS_COVER
bg w STONE_WALL_OLD

foreground
.......
.m...m.
/B.m.GB
end

background
.......
.w.....
ww..w..
end
