# Werewolf spire: a tall needle leaning to one side, bones on its ledge.
anchor 2 12
base 1 3

fg G GRANITE
fg / GRANITE_SLOPE flipH
fg \ GRANITE_SLOPE
fg B BONE

foreground
G....
G....
GG...
GG...
GG...
.GG..
.GG..
.GGG\
.GGG.
.GGGB
/GGGG
GGGGG
GGGGG
end

object wo/bones 4 8
