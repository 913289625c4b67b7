# A candle on a stone block, two more at its foot.
anchor 1 1

fg B STONE_BRICK

foreground
...
.B.
end

object wo/wax_candle_lit 1 0
object wo/candle 0 1
object wo/candle 2 1
