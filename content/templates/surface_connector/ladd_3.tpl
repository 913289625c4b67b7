# Ladder piece: six rows, a niche in the buttress behind the rungs.
anchor 2 5

fg ( SOIL_SLOPE flipH
fg H LADDER
fg S SOIL
fg u SOIL_SLOPE flipH flipV

foreground
HHHHSSSS
HSSSSSSS
HuSSSSSS
H.SSSSSS
H(SSSSSS
.SSSSSSS
end
