# Castle, layout 4: the gate room holds the entrance; the king holds
# court on the carpet of the throne room, the moonstone stands in the vault.
name castle4
anchor 46 14

fg # GRAYSTONE_BIG_1
fg = GRAYSTONE_FLOOR
fg C GOLD_FLOOR
fg H LADDER_STONE
bg g GOLD_WALL_DECORATIVE
bg r RED_BRICK_WALL
bg v STONE_COLD_WALL
bg w STONE_WALL

foreground
........................############################################........................
..########################################################################################..
..########################........................................########################..
..##..................####........................................####..................##..
..##..................####........................................####..................##..
..##..................####........................................####..................##..
..##..................####........................................####..................##..
..##..................####........................................####..................##..
..##..................####........................................####..................##..
..##..................####........................................####..................##..
..##..................####........................................####..................##..
..##..................####........................................####..................##..
..##....H.............####......H.......CCCCCCCCCCCCC.............####....H....CCCCC....##..
..======H=======================H=========================================H===============..
..#####.H.#####################.H.#######################################.H.##############..
........H.......................H.........................................H.................
........H.......................H.........................................H.................
#######.H.#####################.H.........................###############.H.################
#######.H.#####################.H.........................###############.H.################
##......H.......................H.##########################..............H...............##
##......H.......................H.##########################..............H...............##
##......H.......................H.##....................####..............H...............##
##......H.......................H.##....................####..............H...............##
##......H.......................H.........................................H...............##
##......H.......................H.........................................H...............##
##......H.......................H.........................................H...............##
##......H.......................H.........................................H...............##
##......H.......................H.........................................H...............##
============================================================================================
############################################################################################
end

background
........................gggggggggggggggggggggggggggggggggggggggggggg........................
..wwwwwwwwwwwwwwwwwwwwwwggggggggggggggggggggggggggggggggggggggggggggrrrrrrrrrrrrrrrrrrrrrr..
..wwwwwwwwwwwwwwwwwwwwwwggggggggggggggggggggggggggggggggggggggggggggrrrrrrrrrrrrrrrrrrrrrr..
..wwwwwwwwwwwwwwwwwwwwwwggggggggggggggggggggggggggggggggggggggggggggrrrrrrrrrrrrrrrrrrrrrr..
..wwwwwwwwwwwwwwwwwwwwwwggggggggggggggggggggggggggggggggggggggggggggrrrrrrrrrrrrrrrrrrrrrr..
..wwwwwwwwwwwwwwwwwwwwwwggggggggggggggggggggggggggggggggggggggggggggrrrrrrrrrrrrrrrrrrrrrr..
..wwwwwwwwwwwwwwwwwwwwwwggggggggggggggggggggggggggggggggggggggggggggrrrrrrrrrrrrrrrrrrrrrr..
..wwwwwwwwwwwwwwwwwwwwwwggggggggggggggggggggggggggggggggggggggggggggrrrrrrrrrrrrrrrrrrrrrr..
..wwwwwwwwwwwwwwwwwwwwwwggggggggggggggggggggggggggggggggggggggggggggrrrrrrrrrrrrrrrrrrrrrr..
..wwwwwwwwwwwwwwwwwwwwwwggggggggggggggggggggggggggggggggggggggggggggrrrrrrrrrrrrrrrrrrrrrr..
..wwwwwwwwwwwwwwwwwwwwwwggggggggggggggggggggggggggggggggggggggggggggrrrrrrrrrrrrrrrrrrrrrr..
..wwwwwwwwwwwwwwwwwwwwwwggggggggggggggggggggggggggggggggggggggggggggrrrrrrrrrrrrrrrrrrrrrr..
..wwwwwwvwwwwwwwwwwwwwwwggggggggwgggggggggggggggggggggggggggggggggggrrrrrrvrrrrrrrrrrrrrrr..
..wwwwwwvwwwwwwwwwwwwwwwggggggggwgggggggggggggggggggggggggggggggggggrrrrrrvrrrrrrrrrrrrrrr..
..wwwwwvvvwwwwwwwwwwwwwwgggggggwwwggggggggggggggggggggggggggggggggggrrrrrvvvrrrrrrrrrrrrrr..
.......vvv.....................www.......................................vvv................
.......vvv.....................www.......................................vvv................
vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwww........................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwww........................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
vvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvv
vvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvv
vvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvv
vvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvv
vvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvv
vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
end

object wo/torch_wall 38 24
object wo/torch_wall 46 24
object wo/torch_wall 4 24
object wo/torch_wall 12 24
object wo/torch_wall 20 24
object wo/torch_wall 28 24
object wo/torch_wall 62 24
object wo/torch_wall 70 24
object wo/torch_wall 78 24
object wo/torch_wall 86 24
object wo/torch_wall 28 9
object wo/torch_wall 36 9
object wo/torch_wall 52 9
object wo/torch_wall 60 9
object wo/torch_wall 14 9
object wo/hanging_cloth 29 2
object wo/hanging_cloth 35 2
object wo/hanging_cloth 41 2
object wo/hanging_cloth 53 2
object wo/hanging_cloth 59 2
object wo/candlestick_royal 29 12
object wo/candlestick_royal 35 12
object wo/candlestick_royal 53 12
object wo/candlestick_royal 59 12
object wo/barrel 46 27
object wo/crates 52 27
object wo/barrel 12 27
object wo/crates 18 27
object wo/table_1 24 27
object wo/barrel 64 27
object wo/crates 70 27
object wo/table_1 82 27
object wo/chair_left 88 27
object wo/barrel 14 12
object wo/crates 20 12
element door 42 2
element spawn_king 46 19
element moonstone 81 19
