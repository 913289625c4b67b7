# Stone bier with a candle at each end.
anchor 1 1
base 0 3

fg S GRAYSTONE_STEP
fg P GRAYSTONE

foreground
...
SPS
end

object wo/wax_candle 0 0
object wo/wax_candle_lit 2 0
