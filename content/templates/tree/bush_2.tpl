# Bush.
name bush_2
anchor 1 2
base 1 2

fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE

foreground
./\.
/**\
****
end
