# Mountain rock: two stones leaning together.
anchor 2 3

fg S STONE
fg G GRANITE
fg / STONE_SLOPE flipH
fg \ GRANITE_SLOPE

foreground
.S.G\
/S.GG
SSGGG
SSSGG
end
