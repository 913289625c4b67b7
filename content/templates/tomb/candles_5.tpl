# Candles climbing two stone steps.
anchor 1 2
base 0 3

fg S STONE_BRICK

foreground
...
..S
.SS
end

object wo/wax_candle_lit 2 0
object wo/candle 1 1
object wo/candle 0 2
