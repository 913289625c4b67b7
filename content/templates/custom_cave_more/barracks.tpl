# Barracks: mess hall with a dormitory of beds above it.
name barracks
anchor 41 10

fg # GRAYSTONE
fg = GRAYSTONE_FLOOR
fg H LADDER
bg v STONE_WALL
bg w BLUESTONE_WALL

foreground
........................######################################....................
........................######################################....................
........................##..................................##....................
........................##..................................##....................
........................##..................................##....................
........................##..................................##....................
........................##..................................##....................
........................##..............................H...##....................
........................================================H=====....................
........................###############################.H.####....................
........................###############################.H.####....................
#######################################################.H.########################
##########################..............................H...######################
##....................####..............................H...####................##
##....................####..............................H...####................##
##......................................................H.......................##
##......................................................H.......................##
##......................................................H.......................##
##......................................................H.......................##
##......................................................H.......................##
==================================================================================
##################################################################################
end

background
........................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv....................
........................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv....................
........................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv....................
........................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv....................
........................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv....................
........................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv....................
........................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv....................
........................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv....................
........................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv....................
........................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv....................
........................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv....................
wwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwww
end

object wo/torch_wall 4 16
object wo/torch_wall 28 16
object wo/torch_wall 36 16
object wo/torch_wall 44 16
object wo/torch_wall 52 16
object wo/table_2 29 19
object wo/chair_left 34 19
object wo/barrel 39 19
object wo/table_2 44 19
object wo/chair_left 49 19
object wo/torch_wall 28 4
object wo/torch_wall 36 4
object wo/torch_wall 44 4
object wo/torch_wall 52 4
object wo/bed 29 7
object wo/bed 34 7
object wo/bed 39 7
object wo/bed 44 7
object wo/bed 49 7
object wo/torch_wall 66 16
element door 10 2
element door_2 73 2
