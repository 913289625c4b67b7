# Mossy stone lying on a tunnel floor.

fg g STONE
fg M MOSS
fg / STONE_W_LICHEN_SLOPE flipH
fg \ STONE_W_LICHEN_SLOPE

foreground
..MM..
./gg\.
/gggg\
end
