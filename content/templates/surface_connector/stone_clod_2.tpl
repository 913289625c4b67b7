# Stone clod: lichen on top.
anchor 2 1

fg / STONE_SLOPE flipH
fg L STONE_W_LICHEN
fg S STONE
fg \ STONE_SLOPE

foreground
/LL\
SSSS
end
