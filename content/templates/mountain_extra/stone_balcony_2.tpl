# Long graystone balcony with a railing at its end, on two corbels.
anchor 6 1

fg F GRAYSTONE_FLOOR
fg G GRAYSTONE
fg < STONE_SLOPE flipH flipV
fg r STONE_RAILING

foreground
r......
FFFFFFF
.<G.<GG
..<...G
end
