# Stone clod: a long low ridge.
anchor 3 2

fg / STONE_SLOPE flipH
fg G GRANITE
fg L STONE_W_LICHEN
fg S STONE
fg \ STONE_SLOPE

foreground
./L\..
/SSSS\
SSSGSS
end
