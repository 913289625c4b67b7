# Werewolf spire: a broad crag with a split top and a skull on a pike at
# its foot.
anchor 2 10
base 0 5

fg G GRANITE
fg S STONE
fg / GRANITE_SLOPE flipH
fg \ GRANITE_SLOPE

foreground
.G..G.
.G..G.
/G..G.
GG\/G.
GGGGG.
GGGGG\
SGGGG.
GGGGG.
GGGSG.
GGGGG.
GGGGGG
end

object wo/skull_pike 5 9
