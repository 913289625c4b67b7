# Mine timber standing on a tunnel floor.

fg B WOOD_BEAM
fg P PLATFORM
fg W WOOD_PLANKS

foreground
BPPPPB
B....B
B.WW.B
end
