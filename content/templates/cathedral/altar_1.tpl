# Altar: a table of altar stone on a pedestal, a lit candle at each end.
anchor 2 2
base 1 2

fg A ALTAR
fg D GRAYSTONE_DECORATIVE

foreground
....
DAAD
.AA.
end

object wo/wax_candle_lit 0 0
object wo/wax_candle_lit 3 0
