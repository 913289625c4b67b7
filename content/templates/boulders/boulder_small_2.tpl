# Boulder of stone.
anchor 1 1

fg g STONE
fg / STONE_SLOPE flipH
fg \ STONE_SLOPE
fg d STONE_SLOPE flipH flipV
fg b STONE_SLOPE flipV

foreground
/g\
dgb
end
