# Ladder piece, braced: six rows, a timber cross behind the rungs.
anchor 2 5

fg H LADDER
fg L WOOD_PLANKS
fg S SOIL

foreground
HHHHSSSS
HLLLSSSS
HL.LSSSS
H.L.SSSS
HL.LSSSS
.SSSSSSS
end
