# Werewolf spire: the tallest, a needle with a bone spike through its top.
anchor 2 14
base 1 3

fg G GRANITE
fg / GRANITE_SLOPE flipH
fg \ GRANITE_SLOPE
fg s BONE_SPINE

foreground
..s..
..G..
..G..
..G..
..G..
.GG..
.GG..
.GG\.
.GGG.
/GGG.
GGGG.
GGGG\
GGGGG
GGGGG
GGGGG
end
