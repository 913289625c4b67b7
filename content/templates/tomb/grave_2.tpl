# Grave slab under a headstone, a lit candle beside it.
anchor 1 1
base 0 3

fg H GRAYSTONE_DECORATIVE
fg S GRAYSTONE_STEP

foreground
.H.
SSS
end

object wo/wax_candle_lit 2 0
