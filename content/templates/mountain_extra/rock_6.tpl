# Mountain rock: a pointed crag.
anchor 2 4

fg S STONE
fg L STONE_W_LICHEN
fg / STONE_SLOPE flipH
fg \ STONE_SLOPE

foreground
..\..
./S\.
.SSL.
/SSS\
SSSSS
end
