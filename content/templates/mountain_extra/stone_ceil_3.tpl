# Graystone arch over the opening.
anchor 4 2

fg G GRAYSTONE
fg A GRAYSTONE_ARCH
fg / STONE_SLOPE flipH

foreground
...GG
./AAG
AAAAG
end
