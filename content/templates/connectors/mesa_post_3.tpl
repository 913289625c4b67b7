# Mesa signpost: the sign on a stone block.
anchor 3 2

fg G SNOW_GRASS
fg T STONE_BLOCK_1

foreground
.......
..TTT..
GGGGGGG
end

element signpost 3 2
