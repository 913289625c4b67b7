# Mine shelf hung from a tunnel roof on beams; a chest may stand on it (wo).
anchor 3 0

fg B WOOD_BEAM
fg W WOOD_PLANKS

foreground
B....B
B....B
WWWWWW
end

element wo 1 1
