# Water pool sunk into a tunnel floor: the top row stands on the floor.
anchor 3 0

fg A FORCE_AIR
fg m MOSS

foreground
m.....m
mAAAAAm
mmmAmmm
end

fluid water 1 1
fluid water 2 1
fluid water 3 1
fluid water 4 1
fluid water 5 1
fluid water 3 2
