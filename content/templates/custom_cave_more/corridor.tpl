# Corridor: a long vaulted hall between two doors.
name corridor
anchor 48 5

fg # BLUESTONE_BRICK
fg % BLUESTONE_DECORATIVE
fg = GRAYSTONE_FLOOR
bg v BLUESTONE_DECORATIVE_STRIP_WALL
bg w BLUESTONE_WALL

foreground
..................############################################################..................
################################################################################################
####################......%.........%.........%.........%.........%.........####################
##..............####......%.........%.........%.........%.........%.........####..............##
##............................................................................................##
##............................................................................................##
##............................................................................................##
##............................................................................................##
##............................................................................................##
================================================================================================
################################################################################################
end

background
..................vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv..................
wwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwww
wwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwww
end

object wo/torch_wall 12 5
object wo/torch_wall 22 5
object wo/torch_wall 30 5
object wo/torch_wall 38 5
object wo/torch_wall 46 5
object wo/torch_wall 54 5
object wo/torch_wall 62 5
object wo/torch_wall 70 5
object wo/hanging_lamp 23 2
object wo/hanging_lamp 31 2
object wo/hanging_lamp 39 2
object wo/hanging_lamp 47 2
object wo/hanging_lamp 55 2
object wo/hanging_lamp 63 2
object wo/hanging_lamp 71 2
object wo/torch_wall 82 5
element door 7 2
element door_2 88 2
