# Mossy stone lying on a tunnel floor.

fg g STONE
fg c MOSS_COVER
fg / STONE_W_LICHEN_SLOPE flipH
fg \ STONE_W_LICHEN_SLOPE

foreground
.ccc.
/ggg\
end
