# A skull lamp between two candles.
anchor 1 0

foreground
...
end

object wo/candle 0 0
object wo/lamp_skulls 1 0
object wo/wax_candle_lit 2 0
