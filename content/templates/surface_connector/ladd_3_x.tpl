# Ladder piece, braced: seven rows, two timber crosses behind the rungs.
anchor 2 6

fg H LADDER
fg L WOOD_PLANKS
fg S SOIL

foreground
HHHHSSSS
HL.LSSSS
H.L.SSSS
HLLLSSSS
HL.LSSSS
H.L.SSSS
.SSSSSSS
end
