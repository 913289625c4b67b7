# Ladder piece: seven rows of ladder against an earth buttress.
anchor 2 6

fg H LADDER
fg S SOIL

foreground
HHHHSSSS
HSSSSSSS
HSSSSSSS
HSSSSSSS
HSSSSSSS
HSSSSSSS
.SSSSSSS
end
