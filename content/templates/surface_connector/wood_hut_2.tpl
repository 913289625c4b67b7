# Wooden hut: wide, under a tiled roof.
anchor 5 7

fg < REDSTONE_ROOF_TILES_SLOPE flipH
fg > REDSTONE_ROOF_TILES_SLOPE
fg L WOOD_PLANKS
fg R REDSTONE_ROOF_TILES
fg e REDSTONE_ROOF_TILES_EAVES
bg z WOOD_HUT_ZIGZAG_WALL

foreground
..<RRRR>..
.<RRRRRR>.
eLLLLLLLLe
..........
..........
..........
..........
..........
end

background
..........
..........
..........
.zzzzzzzz.
.zzzzzzzz.
.zzzzzzzz.
.zzzzzzzz.
.zzzzzzzz.
end

object wo/crates 7 7
