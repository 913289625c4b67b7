# Altar with sloped ends and two candles in the middle.
anchor 2 2
base 0 4

fg A ALTAR
fg / STONE_BRICK_SLOPE flipH
fg \ STONE_BRICK_SLOPE

foreground
....
/AA\
AAAA
end

object wo/candle 1 0
object wo/candle 2 0
