# Werewolf spire: two crags from one foot, the lower one with a shelf.
anchor 3 11
base 1 5

fg G GRANITE
fg S STONE_W_LICHEN
fg / GRANITE_SLOPE flipH
fg \ GRANITE_SLOPE

foreground
....G..
....G..
....G..
.G..G..
.G..GG.
.GG.GG.
.GGGGG\
/GGSGGG
GGGGGG.
GGGGGG.
.GGGGG.
.GGGGG.
end
