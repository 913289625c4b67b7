# Crash site start: the spaceship lies in the crater it burned into the
# cavern floor, the rock round it still aflame. Ways in at both ends.
name zevo_start
anchor 27 23

fg S STONE
fg K VOLCANIC_ROCK
fg V VOLANIC_ROCK_FLAMING
bg c CLAY_WALL
bg v VOLCANIC_ROCK_WALL

foreground
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSS..........SSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSS..................SSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSS..........................SSSSSS......SSSSSSSS
SSSSS............................................SSSSS
SSS................................................SSS
SS..................................................SS
SS..................................................SS
SS..................................................SS
SS..................................................SS
SS..................................................SS
SS..................................................SS
SS..................................................SS
SS..................................................SS
SS..................................................SS
SS..................................................SS
SS..................................................SS
SS..................................................SS
SS..................................................SS
SS..................................................SS
SSKKKKKKKKKKKVV........................VVKKKKKKKKKKKSS
SSKKKKKKKKKKKKKVVV..................VVVKKKKKKKKKKKKKSS
SSKKKKKKKKKKKKKKKKVVVKKKKKVVKKKVVVKKKKKKKKKKKKKKKKKKSS
SSKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
end

background
cccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccvvvvvvvvvvvvvvvvvvvvvvvvvvcccccccccccccc
ccccccccccccccvvvvvvvvvvvvvvvvvvvvvvvvvvcccccccccccccc
ccccccccccccccvvvvvvvvvvvvvvvvvvvvvvvvvvcccccccccccccc
ccccccccccccccvvvvvvvvvvvvvvvvvvvvvvvvvvcccccccccccccc
ccccccccccccccvvvvvvvvvvvvvvvvvvvvvvvvvvcccccccccccccc
ccccccccccccccvvvvvvvvvvvvvvvvvvvvvvvvvvcccccccccccccc
ccccccccccccccvvvvvvvvvvvvvvvvvvvvvvvvvvcccccccccccccc
ccccccccccccccvvvvvvvvvvvvvvvvvvvvvvvvvvcccccccccccccc
ccccccccccccccvvvvvvvvvvvvvvvvvvvvvvvvvvcccccccccccccc
ccccccccccccccvvvvvvvvvvvvvvvvvvvvvvvvvvcccccccccccccc
ccccccccccccccvvvvvvvvvvvvvvvvvvvvvvvvvvcccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/stone_pile 9 20
object wo/crates 22 22
object wo/moon_machine_spaceship 27 22
object wo/barrel 32 22
object wo/stone_pile 44 20
element door 5 5
element door_2 48 5
element start 11 5
