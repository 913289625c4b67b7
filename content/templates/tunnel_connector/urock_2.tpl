# Rock hanging from a tunnel roof; the top row meets the ceiling.
anchor 2 0

fg g STONE
fg d STONE_SLOPE flipH flipV
fg b STONE_SLOPE flipV

foreground
gggg
dggb
end
