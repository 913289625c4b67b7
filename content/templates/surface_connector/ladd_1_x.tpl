# Ladder piece, braced: five rows, a timber cross behind the rungs.
anchor 2 4

fg H LADDER
fg L WOOD_PLANKS
fg S SOIL

foreground
HHHHSSSS
HL.LSSSS
H.L.SSSS
HL.LSSSS
.SSSSSSS
end
