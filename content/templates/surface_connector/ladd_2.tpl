# Ladder piece: six rows of ladder against an earth buttress.
anchor 2 5

fg H LADDER
fg S SOIL

foreground
HHHHSSSS
HSSSSSSS
HSSSSSSS
HSSSSSSS
HSSSSSSS
.SSSSSSS
end
