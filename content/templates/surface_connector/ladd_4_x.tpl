# Ladder piece, braced: eight rows, timber crosses behind the rungs.
anchor 2 7

fg H LADDER
fg L WOOD_PLANKS
fg S SOIL

foreground
HHHHSSSS
HLLLSSSS
HL.LSSSS
H.L.SSSS
HL.LSSSS
HLLLSSSS
HL.LSSSS
.SSSSSSS
end
