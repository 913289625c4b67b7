# Altar of redstone slabs with a golden jar between two candles.
anchor 2 2
base 0 4

fg A ALTAR
fg P PYRESLAB

foreground
....
PAAP
PAAP
end

object wo/wax_candle 0 0
object wo/golden_jar 2 0
object wo/wax_candle_lit 3 0
