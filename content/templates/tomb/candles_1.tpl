# Three candles standing on the tomb floor.
anchor 1 0

foreground
...
end

object wo/candle 0 0
object wo/wax_candle_lit 1 0
object wo/candle 2 0
