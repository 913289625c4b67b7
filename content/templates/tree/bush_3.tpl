# Bush: wide.
name bush_3
anchor 2 2
base 1 3

fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE

foreground
./*\.
/***\
*****
end
