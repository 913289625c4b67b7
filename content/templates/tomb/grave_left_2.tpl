# Wall grave: a small sarcophagus against the left wall with a candle on
# its lid. Anchored on the wall one row above the supporting stone.
anchor 0 2
base 1 1

fg B GRAYSTONE_BIG_2
fg L GRAYSTONE_STEP
fg \ STONE_BRICK_SLOPE

foreground
...
.L\
.BB
end

object wo/candle 1 0
