# Gallery: one long hall of pictures on gold walls between two marble
# antechambers.
name gallery
anchor 44 6

fg # MARBLE_BRICK
fg = GRAYSTONE_FLOOR
bg v GOLD_WALL
bg w MARBLE_WALL

foreground
....................################################################....................
....................################################################....................
######################............................................######################
######################............................................######################
##................####............................................####................##
##................####............................................####................##
##....................................................................................##
##....................................................................................##
##....................................................................................##
##....................................................................................##
##....................................................................................##
========================================================================================
########################################################################################
end

background
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv....................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv....................
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwww
end

object wo/torch_wall 4 7
object wo/torch_wall 12 7
object wo/wall_decoration 24 7
object wo/wall_decoration 32 7
object wo/wall_decoration 40 7
object wo/wall_decoration 48 7
object wo/wall_decoration 56 7
object wo/marble_swan_left 25 10
object wo/cathedral_candlestick 30 10
object wo/marble_swan_left 35 10
object wo/cathedral_candlestick 40 10
object wo/marble_swan_left 45 10
object wo/cathedral_candlestick 50 10
object wo/marble_swan_left 55 10
object wo/cathedral_candlestick 60 10
object wo/torch_wall 72 7
element door 8 2
element door_2 78 2
