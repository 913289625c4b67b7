# Mine shelf hung from a tunnel roof on beams; a chest may stand on it (wo).
anchor 2 0

fg B WOOD_BEAM
fg W WOOD_PLANKS

foreground
B...B
B...B
WWWWW
end

element wo 2 1
