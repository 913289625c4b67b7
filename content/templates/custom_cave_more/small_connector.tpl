# Small connector: two little rooms, one up a ladder from the other.
name small_connector
anchor 18 7

fg # STONE_BRICK
fg = STONE_FLOOR
fg H LADDER
bg v CLAY_WALL
bg w STONE_WALL

foreground
..................##################
..................##################
..................##..............##
..................##..............##
..................##..............##
..................##..............##
####################..............##
####################..H...........##
##..............##====H=============
##....................H.############
##....................H.............
##....................H.............
##....................H.............
##....................H.............
==================..................
##################..................
end

background
..................vvvvvvvvvvvvvvvvvv
..................vvvvvvvvvvvvvvvvvv
..................vvvvvvvvvvvvvvvvvv
..................vvvvvvvvvvvvvvvvvv
..................vvvvvvvvvvvvvvvvvv
..................vvvvvvvvvvvvvvvvvv
wwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvv
wwwwwwwwwwwwwwwwwwvvvvwvvvvvvvvvvvvv
wwwwwwwwwwwwwwwwwwvvvvwvvvvvvvvvvvvv
wwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvv
wwwwwwwwwwwwwwwwwwwwwwww............
wwwwwwwwwwwwwwwwwwwwwwww............
wwwwwwwwwwwwwwwwwwwwwwww............
wwwwwwwwwwwwwwwwwwwwwwww............
wwwwwwwwwwwwwwwwww..................
wwwwwwwwwwwwwwwwww..................
end

object wo/torch_wall 4 10
object wo/torch_wall 12 10
element door 8 2
element door 28 8
