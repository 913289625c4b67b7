# Moss chunk lying on a tunnel floor.

fg M MOSS
fg c MOSS_COVER
fg / STONE_W_LICHEN_SLOPE flipH
fg \ STONE_W_LICHEN_SLOPE

foreground
.cc.
/MM\
end
