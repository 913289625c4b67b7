# Short brick balcony with a stone lamp standing at its edge.
anchor 4 1

fg B STONE_BRICK_BIG
fg < STONE_BRICK_SLOPE flipH flipV

foreground
.....
BBBBB
.<BBB
..<BB
end

object wo/lamp_stone 1 0
