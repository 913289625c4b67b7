# Mountain rock: a flat slab with lichen on top.
anchor 2 2

fg S STONE
fg L STONE_W_LICHEN
fg / STONE_SLOPE flipH
fg \ STONE_SLOPE

foreground
./LL\.
/SSSS\
SSSSSS
end
