# Mountain rock: a tall granite block.
anchor 1 4

fg G GRANITE
fg / GRANITE_SLOPE flipH
fg \ GRANITE_SLOPE

foreground
.G\.
/GG.
GGG.
GGG\
GGGG
end
