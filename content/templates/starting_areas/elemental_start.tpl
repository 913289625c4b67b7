# Grove start: a moss cave, the moon machine on a moss mound in the
# middle, moss hanging from the roof. Ways in at both ends.
name elemental_start
anchor 25 21

fg S STONE
fg M MOSS
fg h HANGING_MOSS
bg c CLAY_WALL
bg m MOSS_WALL

foreground
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSS........SSSSSSSSSSSSSS........SSSSSSSSSS
SSSSSSS..............SSSSSSSS..............SSSSSSS
SSSSS..................SSSS..................SSSSS
SSS....................hhhh....................SSS
SS......................hh......................SS
SSMMM........................................MMMSS
SS..............................................SS
SS..............................................SS
SS..............................................SS
SS..............................................SS
SS..............................................SS
SS..............................................SS
SS..............................................SS
SS..............................................SS
SS..............................................SS
SS..............................................SS
SS..............................................SS
SS...................MMMMMMMM...................SS
SS..................MMMMMMMMMM..................SS
SSMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMSS
SSSMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
end

background
cccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccmmmmmmmmccccccccccccccmmmmmmmmcccccccccc
cccccccmmmmmmmmmmmmmmccccccccmmmmmmmmmmmmmmccccccc
cccccmmmmmmmmmmmmmmmmmmccccmmmmmmmmmmmmmmmmmmccccc
cccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmccc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
ccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcc
cccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/glow_wyrm 14 2
object wo/glow_wyrm 35 2
object wo/moss_wall_mushrooms 8 14
object wo/jar_plant 17 20
object wo/moon_machine 25 18
object wo/stone_pile 33 20
object wo/moss_wall_mushrooms 41 14
element door 4 5
element door_2 45 5
element start 10 5
