# Wooden hut: two rooms under one long roof.
anchor 6 8

fg ( WOOD_PLANKS_SLOPE flipH
fg ) WOOD_PLANKS_SLOPE
fg L WOOD_PLANKS
fg P WOOD_PLANKS
bg h WOOD_HUT_WALL
bg w WOOD_WALL

foreground
....(PPP)...
...(PPPPP)..
..(PPPPPPP).
.(PPPPPPPPP)
.L.........L
............
............
............
............
end

background
............
............
............
............
.hhhhhhhhhhh
.hhhhhwhhhhh
.hhhhhwhhhhh
.hhhhhwhhhhh
.hhhhhwhhhhh
end

object wo/barrel 3 8
object wo/crates 9 8
