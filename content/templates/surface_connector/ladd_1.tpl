# Ladder piece: five rows of ladder against an earth buttress.
anchor 2 4

fg H LADDER
fg S SOIL

foreground
HHHHSSSS
HSSSSSSS
HSSSSSSS
HSSSSSSS
.SSSSSSS
end
