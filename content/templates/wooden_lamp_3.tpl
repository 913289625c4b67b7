# Wooden lamp: a short post with a plank on top and a lamp standing on it.
anchor 0 3

fg B WOOD_BEAM
fg P WOOD_SLOT

foreground
.
.
P
B
end

object wo/lamp_stone 0 1
