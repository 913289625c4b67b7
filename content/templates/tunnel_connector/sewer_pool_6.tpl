# Brick-lined sewer pool sunk into a tunnel floor: the top row stands on the floor.
anchor 3 0

fg B STONE_BRICK
fg A FORCE_AIR

foreground
B....B
BAAAAB
BBAABB
end

fluid water 1 1
fluid water 2 1
fluid water 3 1
fluid water 4 1
fluid water 2 2
fluid water 3 2
