# Brick-lined sewer pool sunk into a tunnel floor: the top row stands on the floor.
anchor 2 0

fg B STONE_BRICK
fg A FORCE_AIR

foreground
B...B
BAAAB
end

fluid water 1 1
fluid water 2 1
fluid water 3 1
