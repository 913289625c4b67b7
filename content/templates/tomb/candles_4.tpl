# A heap of skulls lit by candles on top and at both ends.
anchor 1 1
base 1 2

fg K BONE_SKULLS

foreground
....
.KK.
end

object wo/candle 1 0
object wo/wax_candle_lit 2 0
object wo/candle 0 1
object wo/candle 3 1
