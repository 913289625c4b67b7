# Castle, layout 1: the gate room holds the entrance; the king holds
# court on the carpet of the throne room, the moonstone stands in the vault.
name castle
anchor 45 15

fg # STONE_BRICK_BIG
fg = STONE_FLOOR
fg C GOLD_FLOOR
fg H LADDER_STONE
bg g GOLD_WALL_DECORATIVE
bg v STONE_COLD_WALL
bg w STONE_WALL

foreground
..........................######################################..######################..
..........................######################################..######################..
..........................##..................................##..##..................##..
..........................##..................................##..##..................##..
....####################..##..................................##..##..................##..
....####################..##..................................##..##..................##..
....##................##..##..................................##..##..................##..
....##................##..##..................................##..##..................##..
....##................##..##..................................##..##..................##..
....##................##..##..................................##..##..................##..
....##................##..##..................................##..##..................##..
....##................##..##...H.......CCCCCCCCCCCCC..........##..##..................##..
....##................##..=====H================================..##..................##..
....##......H.........##..####.H.###############################..##....H....CCCCC....##..
....========H===========.......H..................................======H===============..
....#######.H.##########.......H..................................#####.H.##############..
............H..................H........................................H.................
............H...........######.H.###############################........H.................
............H...........######.H.###############################........H.................
............H...........##.....H..............................#########.H.################
###########.H.############.....H..............................#########.H.################
###########.H.############.....H..............................####......H...............##
##..........H.........####.....H..............................####......H...............##
##..........H.........####.....H..............................####......H...............##
##..........H..................H........................................H...............##
##..........H..................H........................................H...............##
##..........H..................H........................................H...............##
##..........H..................H........................................H...............##
##..........H..................H........................................H...............##
==========================================================================================
##########################################################################################
end

background
..........................gggggggggggggggggggggggggggggggggggggg..vvvvvvvvvvvvvvvvvvvvvv..
..........................gggggggggggggggggggggggggggggggggggggg..vvvvvvvvvvvvvvvvvvvvvv..
..........................gggggggggggggggggggggggggggggggggggggg..vvvvvvvvvvvvvvvvvvvvvv..
..........................gggggggggggggggggggggggggggggggggggggg..vvvvvvvvvvvvvvvvvvvvvv..
....wwwwwwwwwwwwwwwwwwww..gggggggggggggggggggggggggggggggggggggg..vvvvvvvvvvvvvvvvvvvvvv..
....wwwwwwwwwwwwwwwwwwww..gggggggggggggggggggggggggggggggggggggg..vvvvvvvvvvvvvvvvvvvvvv..
....wwwwwwwwwwwwwwwwwwww..gggggggggggggggggggggggggggggggggggggg..vvvvvvvvvvvvvvvvvvvvvv..
....wwwwwwwwwwwwwwwwwwww..gggggggggggggggggggggggggggggggggggggg..vvvvvvvvvvvvvvvvvvvvvv..
....wwwwwwwwwwwwwwwwwwww..gggggggggggggggggggggggggggggggggggggg..vvvvvvvvvvvvvvvvvvvvvv..
....wwwwwwwwwwwwwwwwwwww..gggggggggggggggggggggggggggggggggggggg..vvvvvvvvvvvvvvvvvvvvvv..
....wwwwwwwwwwwwwwwwwwww..gggggggggggggggggggggggggggggggggggggg..vvvvvvvvvvvvvvvvvvvvvv..
....wwwwwwwwwwwwwwwwwwww..gggggvgggggggggggggggggggggggggggggggg..vvvvvvvvvvvvvvvvvvvvvv..
....wwwwwwwwwwwwwwwwwwww..gggggvgggggggggggggggggggggggggggggggg..vvvvvvvvvvvvvvvvvvvvvv..
....wwwwwwwwwwwwwwwwwwww..ggggvvvggggggggggggggggggggggggggggggg..vvvvvvwvvvvvvvvvvvvvvv..
....wwwwwwwwwwwwwwwwwwww......vvv.................................vvvvvvwvvvvvvvvvvvvvvv..
....wwwwwwwwwwwwwwwwwwww......vvv.................................vvvvvwwwvvvvvvvvvvvvvv..
...........www................vvv......................................www................
...........www..........vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv.......www................
...........www..........vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv.......www................
...........www..........vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwww
end

object wo/torch_wall 28 25
object wo/torch_wall 36 25
object wo/torch_wall 44 25
object wo/torch_wall 52 25
object wo/torch_wall 68 25
object wo/torch_wall 76 25
object wo/torch_wall 84 25
object wo/torch_wall 8 10
object wo/torch_wall 16 10
object wo/torch_wall 38 8
object wo/torch_wall 54 8
object wo/hanging_cloth 31 2
object wo/hanging_cloth 37 2
object wo/hanging_cloth 49 2
object wo/hanging_cloth 55 2
object wo/candlestick_royal 37 11
object wo/candlestick_royal 55 11
object wo/barrel 18 28
object wo/barrel 36 28
object wo/crates 42 28
object wo/table_1 48 28
object wo/chair_left 54 28
object wo/barrel 60 28
object wo/barrel 76 28
object wo/crates 82 28
object wo/barrel 16 13
element door 7 2
element spawn_king 45 21
element moonstone 79 19
