# Pyre archive, variant 1: entrance hall, reading hall with stacks and
# a vault above whose pedestal holds the moonstone.
name archive_1
anchor 35 16

fg # BLUESTONE_BRICK
fg % BLUESTONE_DECORATIVE
fg = GRAYSTONE_FLOOR
fg H LADDER_CATHEDRAL
bg m MARBLE_WALL
bg v BLUESTONE_DECORATIVE_WALL
bg w BLUESTONE_WALL

foreground
................................................######################.
................................................######################.
................................................##..................##.
................................................##..................##.
................................................##..................##.
..................############################..##..................##.
..................############################..##..................##.
..................##........................##..##..................##.
..................##........................##..##..................##.
..................##................................................##.
..................##................................................##.
..................##................................................##.
..................##................................................##.
..................##....H................................%%%%%......##.
..................======H=====================..======================.
..................#####.H.####################..######################.
........................H..............................................
........................H..............................................
....................###.H.############################.................
....................###.H.############################.................
....................##..H.%.......%.......%.........##.................
....................##..H.%.......%.......%.........##.................
....................##..H...........................###################
######################..H...........................###################
######################..H...........................####.............##
##................####..H...........................####.............##
##......................H............................................##
##......................H............................................##
##......................H............................................##
##......................H............................................##
##......................H............................................##
=======================================================================
#######################################################################
end

background
................................................mmmmmmmmmmmmmmmmmmmmmm.
................................................mmmmmmmmmmmmmmmmmmmmmm.
................................................mmmmmmmmmmmmmmmmmmmmmm.
................................................mmmmmmmmmmmmmmmmmmmmmm.
................................................mmmmmmmmmmmmmmmmmmmmmm.
..................wwwwwwwwwwwwwwwwwwwwwwwwwwww..mmmmmmmmmmmmmmmmmmmmmm.
..................wwwwwwwwwwwwwwwwwwwwwwwwwwww..mmmmmmmmmmmmmmmmmmmmmm.
..................wwwwwwwwwwwwwwwwwwwwwwwwwwww..mmmmmmmmmmmmmmmmmmmmmm.
..................wwwwwwwwwwwwwwwwwwwwwwwwwwww..mmmmmmmmmmmmmmmmmmmmmm.
..................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmm.
..................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmm.
..................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmm.
..................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmm.
..................wwwwwwvwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmm.
..................wwwwwwvwwwwwwwwwwwwwwwwwwwww..mmmmmmmmmmmmmmmmmmmmmm.
..................wwwwwvvvwwwwwwwwwwwwwwwwwwww..mmmmmmmmmmmmmmmmmmmmmm.
.......................vvv.............................................
.......................vvv.............................................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv.................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv.................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv.................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv.................
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwww
end

object wo/torch_wall 4 27
object wo/torch_wall 13 27
object wo/torch_wall 33 27
object wo/torch_wall 42 27
object wo/torch_wall 58 27
object wo/torch_wall 31 10
object wo/torch_wall 40 10
object wo/torch_wall 52 10
object wo/bookshelves 28 30
object wo/table_1 32 30
object wo/books 36 30
object wo/cathedral_candlestick 40 30
object wo/bookshelves 44 30
object wo/table_1 48 30
object wo/bookshelves 58 30
object wo/books_open 62 30
object wo/bookshelves 66 30
object wo/bookshelves 30 13
object wo/books 34 13
object wo/bookshelves 38 13
object wo/candle 42 13
object wo/cathedral_candlestick 52 13
object wo/hanging_lamp 35 20
object wo/hanging_lamp 45 20
element door 8 2
element spawn_king 37 3
element moonstone 59 21
