# Brick-lined sewer pool sunk into a tunnel floor: the top row stands on the floor.
anchor 4 0

fg B STONE_BRICK
fg A FORCE_AIR

foreground
.B....B.
BBAAAABB
.BBBBBB.
end

fluid water 2 1
fluid water 3 1
fluid water 4 1
fluid water 5 1
