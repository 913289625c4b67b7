# Warp clump: a knot with a spur on top.
anchor 1 2

fg W WARP
fg / WARP_SLOPE flipH
fg \ WARP_SLOPE
fg L WARP_SLOPE flipH flipV
fg J WARP_SLOPE flipV

foreground
.W..
/WW\
WWWW
LWWJ
end
