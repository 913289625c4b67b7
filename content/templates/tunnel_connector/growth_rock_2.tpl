# Rock growth on a tunnel floor; the bottom row sits in the floor.

fg g STONE
fg / STONE_SLOPE flipH
fg \ STONE_SLOPE

foreground
..g\.
./gg\
/gggg
end
