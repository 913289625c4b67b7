# Warp clump: a flat lump, wider than high.
anchor 1 1

fg W WARP
fg / WARP_SLOPE flipH
fg \ WARP_SLOPE
fg L WARP_SLOPE flipH flipV
fg J WARP_SLOPE flipV

foreground
/WW\
WWWW
LWWJ
end
