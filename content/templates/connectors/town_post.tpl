# Town signpost: the sign on a stone slab.
anchor 3 2

fg B STONE_BRICK
fg S SOIL

foreground
.......
..BBB..
SSSSSSS
end

element signpost 3 2
