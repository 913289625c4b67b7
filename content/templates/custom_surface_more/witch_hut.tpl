# Witch hut: a hut on stilts over a swamp pool, with a ladder up to
# its porch.
name witch_hut
anchor 40 20

fg # WOOD_PLANKS
fg H LADDER
fg R REDSTONE_ROOF_TILES
fg b WOOD_BEAM_DARK
fg g SOIL
bg c CLAY_WALL
bg h WOOD_HUT_ALT_WALL

foreground
.......................................RRR......................................
.....................................RRRRRRR....................................
...................................RRRRRRRRRRR..................................
.................................RRRRRRRRRRRRRRR................................
...............................RRRRRRRRRRRRRRRRRRR..............................
.............................RRRRRRRRRRRRRRRRRRRRRRR............................
...........................RRRRRRRRRRRRRRRRRRRRRRRRRRR..........................
.........................RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR........................
..........................#############################.........................
..........................#...........................#.........................
..........................#...........................#.........................
................................................................................
................................................................................
................................................................................
.................H..............................................................
.................H#####################################.........................
.................H..........b.......b.......b.......b...........................
.................H..........b.......b.......b.......b...........................
.................H..........b.......b.......b.......b...........................
.................H..........b.......b.......b.......b...........................
gggggggggggggggggggg........b.......b.......b.......b........ggggggggggggggggggg
gggggggggggggggggggg........b.......b.......b.......b........ggggggggggggggggggg
gggggggggggggggggggg........b.......b.......b.......b........ggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
end

background
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
..........................hhhhhhhhhhhhhhhhhhhhhhhhhhhhh.........................
..........................hhhhhhhhhhhhhhhhhhhhhhhhhhhhh.........................
..........................hhhhhhhhhhhhhhhhhhhhhhhhhhhhh.........................
..........................hhhhhhhhhhhhhhhhhhhhhhhhhhhhh.........................
..........................hhhhhhhhhhhhhhhhhhhhhhhhhhhhh.........................
..........................hhhhhhhhhhhhhhhhhhhhhhhhhhhhh.........................
..........................hhhhhhhhhhhhhhhhhhhhhhhhhhhhh.........................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
cccccccccccccccccccc.........................................ccccccccccccccccccc
cccccccccccccccccccc.........................................ccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/torch_wall 29 11
object wo/torch_wall 35 11
object wo/torch_wall 41 11
object wo/torch_wall 47 11
object wo/cauldron 34 14
object wo/hanging_lantern 30 9
fluid swamp 20 21
fluid swamp 21 21
fluid swamp 22 21
fluid swamp 23 21
fluid swamp 24 21
fluid swamp 25 21
fluid swamp 26 21
fluid swamp 27 21
fluid swamp 28 21
fluid swamp 29 21
fluid swamp 30 21
fluid swamp 31 21
fluid swamp 32 21
fluid swamp 33 21
fluid swamp 34 21
fluid swamp 35 21
fluid swamp 36 21
fluid swamp 37 21
fluid swamp 38 21
fluid swamp 39 21
fluid swamp 40 21
fluid swamp 41 21
fluid swamp 42 21
fluid swamp 43 21
fluid swamp 44 21
fluid swamp 45 21
fluid swamp 46 21
fluid swamp 47 21
fluid swamp 48 21
fluid swamp 49 21
fluid swamp 50 21
fluid swamp 51 21
fluid swamp 52 21
fluid swamp 53 21
fluid swamp 54 21
fluid swamp 55 21
fluid swamp 56 21
fluid swamp 57 21
fluid swamp 58 21
fluid swamp 59 21
fluid swamp 60 21
fluid swamp 20 22
fluid swamp 21 22
fluid swamp 22 22
fluid swamp 23 22
fluid swamp 24 22
fluid swamp 25 22
fluid swamp 26 22
fluid swamp 27 22
fluid swamp 28 22
fluid swamp 29 22
fluid swamp 30 22
fluid swamp 31 22
fluid swamp 32 22
fluid swamp 33 22
fluid swamp 34 22
fluid swamp 35 22
fluid swamp 36 22
fluid swamp 37 22
fluid swamp 38 22
fluid swamp 39 22
fluid swamp 40 22
fluid swamp 41 22
fluid swamp 42 22
fluid swamp 43 22
fluid swamp 44 22
fluid swamp 45 22
fluid swamp 46 22
fluid swamp 47 22
fluid swamp 48 22
fluid swamp 49 22
fluid swamp 50 22
fluid swamp 51 22
fluid swamp 52 22
fluid swamp 53 22
fluid swamp 54 22
fluid swamp 55 22
fluid swamp 56 22
fluid swamp 57 22
fluid swamp 58 22
fluid swamp 59 22
fluid swamp 60 22
element door 46 10
element sign_left 3 5
element sign_right 76 5
