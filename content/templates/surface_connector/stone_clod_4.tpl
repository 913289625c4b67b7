# Stone clod: granite in it.
anchor 1 2

fg / STONE_SLOPE flipH
fg G GRANITE
fg S STONE
fg \ STONE_SLOPE

foreground
.G\
/SS
SGS
end
