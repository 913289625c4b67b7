# Cathedral sewer: a walkway of stone grating over a water channel,
# between two drains.
name cathedral_sewer
anchor 42 6

fg # STONE_BRICK
fg - STONE_PLATFORM
fg = STONE_FLOOR
bg v SANDSTONE_LEAK_WALL
bg w STONE_WALL_OLD

foreground
....................############################################....................
####################################################################################
######################........................................######################
##................####........................................####................##
##................................................................................##
##................................................................................##
##................................................................................##
##................................................................................##
##................................................................................##
==========================--------------------------------==========================
##########################................................##########################
....................................................................................
....................................................................................
.........................==================================.........................
end

background
....................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv....................
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvwwwwwwwwwwwwwwwwwwww
..........................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........................
..........................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........................
....................................................................................
end

object wo/torch_wall 4 5
object wo/torch_wall 12 5
object wo/torch_wall 24 5
object wo/torch_wall 32 5
object wo/torch_wall 40 5
object wo/torch_wall 48 5
object wo/torch_wall 56 5
object wo/torch_wall 68 5
fluid water 26 10
fluid water 27 10
fluid water 28 10
fluid water 29 10
fluid water 30 10
fluid water 31 10
fluid water 32 10
fluid water 33 10
fluid water 34 10
fluid water 35 10
fluid water 36 10
fluid water 37 10
fluid water 38 10
fluid water 39 10
fluid water 40 10
fluid water 41 10
fluid water 42 10
fluid water 43 10
fluid water 44 10
fluid water 45 10
fluid water 46 10
fluid water 47 10
fluid water 48 10
fluid water 49 10
fluid water 50 10
fluid water 51 10
fluid water 52 10
fluid water 53 10
fluid water 54 10
fluid water 55 10
fluid water 56 10
fluid water 57 10
fluid water 26 11
fluid water 27 11
fluid water 28 11
fluid water 29 11
fluid water 30 11
fluid water 31 11
fluid water 32 11
fluid water 33 11
fluid water 34 11
fluid water 35 11
fluid water 36 11
fluid water 37 11
fluid water 38 11
fluid water 39 11
fluid water 40 11
fluid water 41 11
fluid water 42 11
fluid water 43 11
fluid water 44 11
fluid water 45 11
fluid water 46 11
fluid water 47 11
fluid water 48 11
fluid water 49 11
fluid water 50 11
fluid water 51 11
fluid water 52 11
fluid water 53 11
fluid water 54 11
fluid water 55 11
fluid water 56 11
fluid water 57 11
fluid water 26 12
fluid water 27 12
fluid water 28 12
fluid water 29 12
fluid water 30 12
fluid water 31 12
fluid water 32 12
fluid water 33 12
fluid water 34 12
fluid water 35 12
fluid water 36 12
fluid water 37 12
fluid water 38 12
fluid water 39 12
fluid water 40 12
fluid water 41 12
fluid water 42 12
fluid water 43 12
fluid water 44 12
fluid water 45 12
fluid water 46 12
fluid water 47 12
fluid water 48 12
fluid water 49 12
fluid water 50 12
fluid water 51 12
fluid water 52 12
fluid water 53 12
fluid water 54 12
fluid water 55 12
fluid water 56 12
fluid water 57 12
element door 8 5
element door_2 75 5
