# Bush: the smallest.
name bush_1
anchor 1 1
base 1 1

fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE

foreground
/*\
***
end
