# Wooden hut: a plank roof over an open room.
anchor 4 7

fg ( WOOD_PLANKS_SLOPE flipH
fg ) WOOD_PLANKS_SLOPE
fg L WOOD_PLANKS
fg P WOOD_PLANKS
bg h WOOD_HUT_WALL

foreground
...(P)...
..(PPP)..
.(PPPPP).
(L.....L)
.........
.........
.........
.........
end

background
.........
.........
.........
.hhhhhhh.
.hhhhhhh.
.hhhhhhh.
.hhhhhhh.
.hhhhhhh.
end

object wo/barrel 2 7
