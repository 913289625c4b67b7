# Rock growth under a tunnel roof; the top row sits in the ceiling.
anchor 2 0

fg g STONE
fg d STONE_SLOPE flipH flipV
fg b STONE_SLOPE flipV

foreground
gggg
dggb
.db.
end
