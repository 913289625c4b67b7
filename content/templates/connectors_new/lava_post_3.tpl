# Lava signpost: the sign on the ground between two pyrestones.
anchor 3 2

fg P PYRESTONE
fg V VULCANITE

foreground
.......
P.....P
VVVVVVV
end

element signpost 3 1
