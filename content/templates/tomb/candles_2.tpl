# A pair of candles on the floor.
anchor 0 0
base 0 2

foreground
..
end

object wo/wax_candle_lit 0 0
object wo/candle 1 0
