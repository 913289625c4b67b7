# Warp clump: a mound, flat below and round on top.
anchor 2 2

fg W WARP
fg / WARP_SLOPE flipH
fg \ WARP_SLOPE
fg L WARP_SLOPE flipH flipV
fg J WARP_SLOPE flipV

foreground
./W\.
/WWW\
WWWWW
.LWJ.
end
