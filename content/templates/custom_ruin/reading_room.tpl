# Reading room: panelled library with a gallery of shelves above.
name reading_room
anchor 31 10

fg # WOOD_PLANKS
fg = WOOD_PLANKS_DECORATIVE
fg H LADDER
bg v WOOD_HUT_WALL
bg w WOOD_WALL

foreground
......############################............................
......############################............................
......##........................##............................
......##........................##............................
......##........................##............................
......##........................##............................
......##........................##............................
......##..H.....................##............................
......====H=======================............................
......###.H.######################............................
#########.H.######################............................
#########.H.##################################################
##........H.....................##############################
##........H.....................####........................##
##........H.....................####........................##
##........H.................................................##
##........H.................................................##
##........H.................................................##
##........H.................................................##
##........H.................................................##
==============================================================
##############################################################
end

background
......vvvvvvvvvvvvvvvvvvvvvvvvvvvv............................
......vvvvvvvvvvvvvvvvvvvvvvvvvvvv............................
......vvvvvvvvvvvvvvvvvvvvvvvvvvvv............................
......vvvvvvvvvvvvvvvvvvvvvvvvvvvv............................
......vvvvvvvvvvvvvvvvvvvvvvvvvvvv............................
......vvvvvvvvvvvvvvvvvvvvvvvvvvvv............................
......vvvvvvvvvvvvvvvvvvvvvvvvvvvv............................
......vvvvwvvvvvvvvvvvvvvvvvvvvvvv............................
......vvvvwvvvvvvvvvvvvvvvvvvvvvvv............................
......vvvwwwvvvvvvvvvvvvvvvvvvvvvv............................
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww............................
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvv
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvv
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvv
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvv
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvv
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvv
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvv
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvv
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvv
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvv
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvv
end

object wo/torch_wall 4 16
object wo/torch_wall 28 16
object wo/bookshelves 5 19
object wo/table_1 25 19
object wo/chair_left 30 19
object wo/torch_wall 38 16
object wo/torch_wall 46 16
object wo/bookshelves 39 19
object wo/table_1 44 19
object wo/torch_wall 18 4
object wo/torch_wall 26 4
object wo/bookshelves 16 7
object wo/table_1 21 7
object wo/chair_left 26 7
element door 18 2
element door_2 52 2
