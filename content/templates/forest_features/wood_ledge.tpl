# Free-standing wooden scaffold in front of a cave wall: a six-plank walk
# on two beams, a sack on it. The anchor is the middle of the walk.
anchor 3 1

fg P WOOD_SLOT
fg B WOOD_BEAM

foreground
......
PPPPPP
B....B
B....B
end

object wo/sack 1 0
