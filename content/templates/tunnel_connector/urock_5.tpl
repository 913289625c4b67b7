# Rock hanging from a tunnel roof; the top row meets the ceiling.
anchor 3 0

fg g STONE
fg d STONE_SLOPE flipH flipV
fg b STONE_SLOPE flipV

foreground
gggggg
db.dgb
end
