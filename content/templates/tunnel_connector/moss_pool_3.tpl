# Water pool sunk into a tunnel floor: the top row stands on the floor.
anchor 2 0

fg A FORCE_AIR
fg m MOSS

foreground
m...m
mAAAm
end

fluid water 1 1
fluid water 2 1
fluid water 3 1
