# Balcony on a stepped buttress of rough stone blocks, railed at both ends.
anchor 5 1

fg S STONE_FLOOR
fg K STONE_BLOCK_1
fg < STONE_SLOPE flipH flipV
fg r STONE_RAILING

foreground
r...r.
SSSSSS
.<KKKK
..<KKK
...<KK
end
