# Warp clump: a large round knot.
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
LWWWJ
.LWJ.
end
