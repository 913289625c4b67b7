# Town well: a brick-lined shaft of water under a tiled roof on two posts.
# The anchor is the middle of the shaft on the ground's top row; the rim
# stands one row above the ground, with room to walk over it below the roof.
anchor 2 6

fg S STONE_BRICK
fg B WOOD_BEAM
fg R STONE_ROOF_TILES
fg / STONE_ROOF_TILES_SLOPE flipH
fg \ STONE_ROOF_TILES_SLOPE
bg w STONE_WALL

foreground
/RRR\
B...B
B...B
B...B
B...B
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
.www.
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
fluid water 1 8
fluid water 2 8
fluid water 3 8
