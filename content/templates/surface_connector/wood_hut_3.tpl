# Wooden hut: a small shelter.
anchor 3 6

fg ( WOOD_PLANKS_SLOPE flipH
fg ) WOOD_PLANKS_SLOPE
fg L WOOD_PLANKS
fg P WOOD_PLANKS
bg a WOOD_HUT_ALT_WALL

foreground
..(P)..
.(PPP).
(PPPPP)
.L...L.
.......
.......
.......
end

background
.......
.......
.......
.aaaaa.
.aaaaa.
.aaaaa.
.aaaaa.
end
