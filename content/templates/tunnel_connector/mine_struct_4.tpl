# Mine timber on a tunnel floor; the bottom row is laid into the floor.

fg B WOOD_BEAM
fg P PLATFORM
fg W WOOD_PLANKS

foreground
PPPPPPPP
B..B.WWB
WWWWWWWW
end
