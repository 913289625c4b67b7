# Study: a scholar's desk and shelves between two small halls.
name study
anchor 33 5

fg # WOOD_PLANKS
fg = WOOD_PLANKS_DECORATIVE_2
bg v WOOD_WALL
bg w WOOD_HUT_WALL

foreground
....................############################..................
....................############################..................
######################........................####################
######################........................####################
##................####........................####..............##
##..............................................................##
##..............................................................##
##..............................................................##
##..............................................................##
##..............................................................##
==================================================================
##################################################################
end

background
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvv..................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvv..................
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwww
end

object wo/torch_wall 4 6
object wo/torch_wall 12 6
object wo/torch_wall 24 6
object wo/torch_wall 32 6
object wo/torch_wall 40 6
object wo/table_2 25 9
object wo/chair_left 30 9
object wo/bookshelves 35 9
object wo/books_open 40 9
object wo/torch_wall 52 6
element door 8 2
element door_2 57 2
