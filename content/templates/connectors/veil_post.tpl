# Veil signpost: the sign on a carved stone step, railings aside.
anchor 3 2

fg D GRAYSTONE_DECORATIVE
fg S SOIL
fg r STONE_RAILING

foreground
.......
r.DDD.r
SSSSSSS
end

element signpost 3 2
