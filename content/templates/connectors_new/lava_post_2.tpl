# Lava signpost: the sign on an obsidian slab.
anchor 3 2

fg B BASALT
fg O OBSIDIAN
fg V VULCANITE

foreground
.......
..OOO..
VVBVBVV
end

element signpost 3 2
