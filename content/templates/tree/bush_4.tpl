# Bush: the largest.
name bush_4
anchor 2 3
base 1 4

fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE

foreground
../\..
./**\.
/****\
******
end
