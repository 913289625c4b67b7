# A decorated graystone slab with a skull lamp and candles on it.
anchor 1 1
base 0 3

fg D GRAYSTONE_DECORATIVE

foreground
...
DDD
end

object wo/candle 0 0
object wo/lamp_skulls 1 0
object wo/candle 2 0
