# Stone clod: a boulder.
anchor 2 2

fg / STONE_SLOPE flipH
fg L STONE_W_LICHEN
fg S STONE
fg \ STONE_SLOPE

foreground
./S\.
/SSL\
SSSSS
end
