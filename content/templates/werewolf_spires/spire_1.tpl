# Werewolf spire: a thin crag of dark rock tapering to a point. Stands on
# its bottom row, the ground row.
anchor 1 9
base 0 3

fg G GRANITE
fg / GRANITE_SLOPE flipH
fg \ GRANITE_SLOPE

foreground
.G.
.G.
.G.
/G.
GG.
GG\
GGG
GGG
GGG
GGG
end
