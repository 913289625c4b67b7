# Warp clump: a small knot of warp grown out of a cave wall; the anchor
# is the open cell beside the wall, and the clump is round, since the wall can
# be on any side.
anchor 1 1

fg W WARP
fg / WARP_SLOPE flipH
fg \ WARP_SLOPE
fg L WARP_SLOPE flipH flipV
fg J WARP_SLOPE flipV

foreground
/W\
WWW
LWJ
end
