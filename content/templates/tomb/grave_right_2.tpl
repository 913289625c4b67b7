# Wall grave for the right wall: the mirror image of grave_left_2.
anchor 2 2
base 1 1

fg B GRAYSTONE_BIG_2
fg L GRAYSTONE_STEP
fg / STONE_BRICK_SLOPE flipH

foreground
...
/L.
BB.
end

object wo/candle 1 0
