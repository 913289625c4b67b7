# Blessing station: an altar on a graystone plinth, a lit candle at each
# end. The plinth is the bottom row, laid into the ground's top row.
anchor 2 3
base 0 5

fg A ALTAR
fg G GRAYSTONE_FLOOR

foreground
.....
.AAA.
..A..
GGGGG
end

object wo/wax_candle_lit 1 0
object wo/wax_candle_lit 3 0
