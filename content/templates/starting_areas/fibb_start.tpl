# Burrow start cave: a low, round burrow dug in the soil, a bed, a table
# and a cooking pot by lantern light. Ways in at both ends.
name fibb_start
anchor 22 13

fg S STONE
fg d SOIL
fg v VINE
bg c CLAY_WALL
bg p CLAY_WALL_PATCHY

foreground
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSS..............SSSSSSSSSSSSSSS
SSSSSSSSSS........................SSSSSSSSSS
SSSSSS..vv............................SSSSSS
SSSS....v...............................SSSS
SSS......................................SSS
SS........................................SS
SS........................................SS
SS........................................SS
SS........................................SS
SS........................................SS
SS........................................SS
SSddddddddddddddddddddddddddddddddddddddddSS
SSSddddddddddddddddddddddddddddddddddddddSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
end

background
cccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccppppppppppppppccccccccccccccc
ccccccccccppppppppppppppppppppppppcccccccccc
ccccccppppppppppppppppppppppppppppppppcccccc
ccccppppppppppppppppppppppppppppppppppppcccc
cccppppppppppppppppppppppppppppppppppppppccc
ccppppppppppppppppppppppppppppppppppppppppcc
ccppppppppppppppppppppppppppppppppppppppppcc
ccppppppppppppppppppppppppppppppppppppppppcc
ccppppppppppppppppppppppppppppppppppppppppcc
ccppppppppppppppppppppppppppppppppppppppppcc
ccppppppppppppppppppppppppppppppppppppppppcc
cccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccc
end

object wo/glow_wyrm 11 3
object wo/hanging_lantern 21 2
object wo/bed 9 12
object wo/lamp_stone 12 12
object wo/stool 14 12
object wo/table_1 17 12
object wo/stool 19 12
object wo/sack 25 12
object wo/misc_jugs 28 12
object wo/cauldron 32 12
element door 5 3
element door_2 38 3
element start 21 3
