# Small mine timber on a tunnel floor; the bottom row is laid into the floor.

fg B WOOD_BEAM
fg P PLATFORM
fg W WOOD_PLANKS

foreground
PPP
B.B
WWW
end
