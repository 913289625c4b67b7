# Temple start: a vaulted graystone hall cut into the rock, the moon
# machine on an altar dais in the middle. Ways in at both ends.
name crusader_start
anchor 26 20

fg S STONE
fg # GRAYSTONE
fg F GRAYSTONE_FLOOR
fg A ALTAR
bg c CLAY_WALL
bg s STONE_WALL
bg p BLUESTONE_COLUMN_WALL

foreground
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSS############SSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSS#............#SSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSS#........................#SSSSSSSSSSSSS
SSSSSSSS#..................................#SSSSSSSS
SSSS#..........................................#SSSS
SS#..............................................#SS
S#................................................#S
S#................................................#S
S#................................................#S
S#................................................#S
S#................................................#S
S#................................................#S
S#................................................#S
S#................................................#S
S#................................................#S
S#................................................#S
S#................................................#S
S#................................................#S
S#....................AAAAAAAA....................#S
SFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
end

background
cccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccsssssssssssscccccccccccccccccccc
ccccccccccccccsssssssssssssssssssssssscccccccccccccc
cccccccccssssssssssssssssssssssssssssssssssccccccccc
cccccssssssssssssssssssssssssssssssssssssssssssccccc
cccssssssssssssssssssssssssssssssssssssssssssssssccc
csssssssssssppssssssssssssssssssssssssppsssssssssssc
csssssssssssppssssssssssssssssssssssssppsssssssssssc
csssssssssssppssssssssssssssssssssssssppsssssssssssc
csssssssssssppssssssssssssssssssssssssppsssssssssssc
csssssssssssppssssssssssssssssssssssssppsssssssssssc
csssssssssssppssssssssssssssssssssssssppsssssssssssc
csssssssssssppssssssssssssssssssssssssppsssssssssssc
csssssssssssppssssssssssssssssssssssssppsssssssssssc
csssssssssssppssssssssssssssssssssssssppsssssssssssc
csssssssssssppssssssssssssssssssssssssppsssssssssssc
csssssssssssppssssssssssssssssssssssssppsssssssssssc
csssssssssssppssssssssssssssssssssssssppsssssssssssc
csssssssssssppssssssssssssssssssssssssppsssssssssssc
cccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/hanging_lamp 23 2
object wo/hanging_lamp 28 2
object wo/torch_wall 8 15
object wo/tapestry_red 15 11
object wo/torch_wall 20 15
object wo/torch_wall 31 15
object wo/tapestry_red 35 11
object wo/torch_wall 43 15
object wo/candle 22 18
object wo/moon_machine 26 18
object wo/candle 29 18
element door 4 4
element door_2 47 4
element start 17 4
