# Mesa signpost: the sign on the ground, snow round it.
anchor 3 2

fg G SNOW_GRASS
fg c SNOW_COVER

foreground
.......
cc...cc
GGGGGGG
end

element signpost 3 1
