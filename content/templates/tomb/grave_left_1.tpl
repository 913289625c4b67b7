# Wall grave: a stone shelf with a canopy, bones laid on it. Stamped with
# its anchor on the room's left wall, one row above the stone that sticks
# out of the wall, so the shelf rests on that stone.
anchor 0 2
base 1 1

fg D GRAYSTONE_DECORATIVE
fg S GRAYSTONE_FLOOR

foreground
.DD
...
.SS
end

object wo/bones 2 1
