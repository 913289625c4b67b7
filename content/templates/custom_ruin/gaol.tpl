# Gaol: a row of cells behind iron bars, a guard room above, and an
# entrance at each end.
name gaol
anchor 43 10

fg # STONE_COLD_BRICK
fg = STONE_FLOOR
fg H LADDER
fg r IRON_RAILING
bg v STONE_COLD_ALT_WALL
bg w STONE_COLD_WALL

foreground
....................##################################................................
....................##################################................................
....................##..............................##................................
....................##..............................##................................
....................##..............................##................................
....................##..............................##................................
....................##..............................##................................
....................##..H...........................##................................
....................====H=============================................................
....................###.H.############################................................
....................###.H.##########################################..................
#######################.H.############################################################
######################..H.........................................####################
##................####..H.........................................####..............##
##......................H...........................................................##
##......................H.....r........r........r........r..........................##
##......................H.....r........r........r........r..........................##
##......................H.....r........r........r........r..........................##
##......................H.....r........r........r........r..........................##
======================================================================================
######################################################################################
end

background
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv................................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv................................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv................................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv................................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv................................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv................................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv................................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv................................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv................................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv................................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv..................
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwww
end

object wo/torch_wall 4 15
object wo/torch_wall 12 15
object wo/torch_wall 32 15
object wo/torch_wall 40 15
object wo/torch_wall 56 15
object wo/bones 35 18
object wo/skull_pike 40 18
object wo/bones_dust 45 18
object wo/bones 50 18
object wo/skull_pike 55 18
object wo/bones_dust 60 18
object wo/bed 30 7
object wo/bones 35 7
object wo/bed 40 7
object wo/bones 45 7
object wo/bed 50 7
object wo/torch_wall 72 15
object wo/torch_wall 80 15
element door 8 2
element door 76 2
