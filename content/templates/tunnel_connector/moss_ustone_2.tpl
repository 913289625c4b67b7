# Mossy stone hanging from a tunnel roof; the top row meets the ceiling.
anchor 1 0

fg g STONE
fg M MOSS
fg h HANGING_MOSS
fg d STONE_SLOPE flipH flipV
fg b STONE_SLOPE flipV

foreground
ggg
dMb
.h.
end
