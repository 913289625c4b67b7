# Mine shelf hung from a tunnel roof on beams; a chest may stand on it (wo).
anchor 4 0

fg B WOOD_BEAM
fg P PLATFORM
fg W WOOD_PLANKS

foreground
B..B...B
B..B...B
PWWWWWWP
end

element wo 4 1
