# Small mine timber on a tunnel floor.

fg B WOOD_BEAM
fg P PLATFORM

foreground
PPP
B.B
end
