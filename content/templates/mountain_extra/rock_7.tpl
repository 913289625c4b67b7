# Mountain rock: a big boulder with a granite vein.
anchor 3 4

fg S STONE
fg G GRANITE
fg L STONE_W_LICHEN
fg / STONE_SLOPE flipH
fg \ STONE_SLOPE

foreground
..LLL\.
./SSGS\
/SSGSSS
SSGSSSS
SGSSSSS
end
