# Deep well under a pointed timber roof.
anchor 2 7

fg S STONE_BRICK
fg B WOOD_BEAM_DARK
fg P WOOD_PLANKS
fg / WOOD_PLANKS_SLOPE flipH
fg \ WOOD_PLANKS_SLOPE
bg w STONE_WALL_OLD

foreground
./P\.
/PPP\
B...B
B...B
B...B
B...B
S...S
S...S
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
.....
.www.
.www.
.www.
.www.
.....
end

fluid water 1 7
fluid water 2 7
fluid water 3 7
fluid water 1 8
fluid water 2 8
fluid water 3 8
fluid water 1 9
fluid water 2 9
fluid water 3 9
fluid water 1 10
fluid water 2 10
fluid water 3 10
