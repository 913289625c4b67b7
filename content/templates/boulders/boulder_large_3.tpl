# Boulder of stone.
anchor 2 2

fg g STONE
fg / STONE_SLOPE flipH
fg \ STONE_SLOPE
fg d STONE_SLOPE flipH flipV
fg b STONE_SLOPE flipV

foreground
./g\.
/ggg\
dgggb
.dgb.
end
