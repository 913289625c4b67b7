# Roof over a mountain room's opening to the left (mirrored for one to the
# right). The anchor is the rock above the opening in the room's last column;
# the eaves run out from it and rise into the mountain.
anchor 4 2

fg R STONE_ROOF_TILES
fg / STONE_ROOF_TILES_SLOPE flipH

foreground
.../R
./RRR
RRRRR
end
