# Mountain rock: a wide mound of stone and granite.
anchor 3 3

fg S STONE
fg G GRANITE
fg L STONE_W_LICHEN
fg / STONE_SLOPE flipH
fg \ STONE_SLOPE

foreground
..LL\..
./SGG\.
/SSGGS\
SSSSSSS
end
