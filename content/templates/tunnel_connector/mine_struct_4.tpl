# Mine timber standing on a tunnel floor.

fg B WOOD_BEAM
fg P PLATFORM
fg W WOOD_PLANKS

foreground
PPPPPPPP
B..B...B
B..B.WWB
end
