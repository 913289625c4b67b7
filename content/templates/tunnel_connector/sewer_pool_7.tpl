# Brick-lined sewer pool sunk into a tunnel floor: the top row stands on the floor.
anchor 5 0

fg B STONE_BRICK
fg A FORCE_AIR

foreground
B........B
BAAAAAAAAB
.BAAAAAAB.
end

fluid water 1 1
fluid water 2 1
fluid water 3 1
fluid water 4 1
fluid water 5 1
fluid water 6 1
fluid water 7 1
fluid water 8 1
fluid water 2 2
fluid water 3 2
fluid water 4 2
fluid water 5 2
fluid water 6 2
fluid water 7 2
