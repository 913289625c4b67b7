# Open grave: a low stone rim round a heap of bones and skulls.
anchor 1 1
base 0 3

fg R GRAYSTONE_FLOOR
fg K BONE_SKULLS

foreground
...
RKR
end

object wo/bones_pile_bg 1 0
