# Mine timber standing on a tunnel floor.

fg B WOOD_BEAM
fg P PLATFORM

foreground
PPPPPPP
B.....B
B.....B
end
