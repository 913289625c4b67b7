# Sand pit: a wide dug pit with sandy sides, a ladder down and a digger's
# shed at the bottom.
name sandpit
anchor 40 4

fg # WOOD_PLANKS
fg H LADDER
fg R WOOD_PLANKS
fg g SOIL
fg s SAND
bg c CLAY_WALL
bg h WOOD_HUT_WALL

foreground
................................................................................
................................................................................
................................................................................
................................................................................
gggggggggggggggggs.............................................sgggggggggggggggg
ggggggggggggggggggs...........................................sggggggggggggggggg
gggggggggggggggggggs.........................................sgggggggggggggggggg
ggggggggggggggggggggs.......................................sggggggggggggggggggg
gggggggggggggggggggggs.....................................sgggggggggggggggggggg
gggggggggggggggggggggs.....................................sgggggggggggggggggggg
ggggggggggggggggggggggs...................................sggggggggggggggggggggg
gggggggggggggggggggggggs.................................sgggggggggggggggggggggg
ggggggggggggggggggggggggs........H......R...............sggggggggggggggggggggggg
ggggggggggggggggggggggggs........H....RRRRR.............sggggggggggggggggggggggg
gggggggggggggggggggggggggs.......H..RRRRRRRRR..........sgggggggggggggggggggggggg
ggggggggggggggggggggggggggs......HRRRRRRRRRRRRR.......sggggggggggggggggggggggggg
gggggggggggggggggggggggggggs.....H.###########.......sgggggggggggggggggggggggggg
ggggggggggggggggggggggggggggs....H.#.........#......sggggggggggggggggggggggggggg
ggggggggggggggggggggggggggggs....H.#.........#......sggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggs...H.................sgggggggggggggggggggggggggggg
ggggggggggggggggggggggggggggggs..H................sggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggs.H...............sgggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggs.H...............sgggggggggggggggggggggggggggggg
ggggggggggggggggggggsssssssssssssssssssssssssssssssssssssssssggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
end

background
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccchhhhhhhhhhhcccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccchhhhhhhhhhhcccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccchhhhhhhhhhhcccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccchhhhhhhhhhhcccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccchhhhhhhhhhhcccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccchhhhhhhhhhhcccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccchhhhhhhhhhhcccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/torch_wall 38 19
element door 40 2
element sign_left 3 21
element sign_right 76 21
