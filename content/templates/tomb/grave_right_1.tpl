# Wall grave for the right wall: the mirror image of grave_left_1.
anchor 2 2
base 1 1

fg D GRAYSTONE_DECORATIVE
fg S GRAYSTONE_FLOOR

foreground
DD.
...
SS.
end

object wo/bones 1 1
