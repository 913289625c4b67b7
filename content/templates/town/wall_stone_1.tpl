# Garden wall between town houses or at the town's ends: stone in the
# background only, so a walker passes in front of it. Stands on the first
# open row above the ground, its anchor on the bottom row.
anchor 1 2

bg W STONE_WALL
bg T STONE_WALL_TOP

foreground
..
..
..
end

background
TT
WW
WW
end
