# Town signpost: the sign on the ground between two fence posts.
anchor 3 2

fg S SOIL
fg r WOOD_RAILING

foreground
.......
r.....r
SSSSSSS
end

element signpost 3 1
