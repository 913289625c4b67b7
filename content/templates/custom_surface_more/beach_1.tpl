# Beach: a fisher's hut on the sand above a sea basin where fish
# swim.
name beach_1
anchor 45 12

fg # WOOD_PLANKS
fg R REDSTONE_ROOF_TILES
fg g SAND
bg c SANDSTONE_WALL
bg h WOOD_HUT_WALL

foreground
.....................RRR..................................................................
...................RRRRRRR................................................................
.................RRRRRRRRRRR..............................................................
...............RRRRRRRRRRRRRRR............................................................
.............RRRRRRRRRRRRRRRRRRR..........................................................
..............#################...........................................................
..............#...............#...........................................................
..............#...............#...........................................................
..........................................................................................
..........................................................................................
..........................................................................................
..........................................................................................
gggggggggggggggggggggggggggggggggggggggggggggg........................................gggg
gggggggggggggggggggggggggggggggggggggggggggggggg......................................gggg
gggggggggggggggggggggggggggggggggggggggggggggggggg....................................gggg
gggggggggggggggggggggggggggggggggggggggggggggggggggg..................................gggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggg................................gggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggg..............................gggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggg............................gggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg..........................gggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg........................gggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg......................gggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
end

background
..........................................................................................
..........................................................................................
..........................................................................................
..........................................................................................
..........................................................................................
..............hhhhhhhhhhhhhhhhh...........................................................
..............hhhhhhhhhhhhhhhhh...........................................................
..............hhhhhhhhhhhhhhhhh...........................................................
..............hhhhhhhhhhhhhhhhh...........................................................
..............hhhhhhhhhhhhhhhhh...........................................................
..............hhhhhhhhhhhhhhhhh...........................................................
..............hhhhhhhhhhhhhhhhh...........................................................
..........................................................................................
cccccccccccccccccccccccccccccccccccccccccccccccc..........................................
cccccccccccccccccccccccccccccccccccccccccccccccccc........................................
cccccccccccccccccccccccccccccccccccccccccccccccccccc......................................
cccccccccccccccccccccccccccccccccccccccccccccccccccccc....................................
cccccccccccccccccccccccccccccccccccccccccccccccccccccccc..................................
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccc................................
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc..............................
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc............................
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc..........................
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/torch_wall 17 8
object wo/torch_wall 23 8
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
fluid water 58 12
fluid water 59 12
fluid water 60 12
fluid water 61 12
fluid water 62 12
fluid water 63 12
fluid water 64 12
fluid water 65 12
fluid water 66 12
fluid water 67 12
fluid water 68 12
fluid water 69 12
fluid water 70 12
fluid water 71 12
fluid water 72 12
fluid water 73 12
fluid water 74 12
fluid water 75 12
fluid water 76 12
fluid water 77 12
fluid water 78 12
fluid water 79 12
fluid water 80 12
fluid water 81 12
fluid water 82 12
fluid water 83 12
fluid water 84 12
fluid water 85 12
fluid water 48 13
fluid water 49 13
fluid water 50 13
fluid water 51 13
fluid water 52 13
fluid water 53 13
fluid water 54 13
fluid water 55 13
fluid water 56 13
fluid water 57 13
fluid water 58 13
fluid water 59 13
fluid water 60 13
fluid water 61 13
fluid water 62 13
fluid water 63 13
fluid water 64 13
fluid water 65 13
fluid water 66 13
fluid water 67 13
fluid water 68 13
fluid water 69 13
fluid water 70 13
fluid water 71 13
fluid water 72 13
fluid water 73 13
fluid water 74 13
fluid water 75 13
fluid water 76 13
fluid water 77 13
fluid water 78 13
fluid water 79 13
fluid water 80 13
fluid water 81 13
fluid water 82 13
fluid water 83 13
fluid water 84 13
fluid water 85 13
fluid water 50 14
fluid water 51 14
fluid water 52 14
fluid water 53 14
fluid water 54 14
fluid water 55 14
fluid water 56 14
fluid water 57 14
fluid water 58 14
fluid water 59 14
fluid water 60 14
fluid water 61 14
fluid water 62 14
fluid water 63 14
fluid water 64 14
fluid water 65 14
fluid water 66 14
fluid water 67 14
fluid water 68 14
fluid water 69 14
fluid water 70 14
fluid water 71 14
fluid water 72 14
fluid water 73 14
fluid water 74 14
fluid water 75 14
fluid water 76 14
fluid water 77 14
fluid water 78 14
fluid water 79 14
fluid water 80 14
fluid water 81 14
fluid water 82 14
fluid water 83 14
fluid water 84 14
fluid water 85 14
fluid water 52 15
fluid water 53 15
fluid water 54 15
fluid water 55 15
fluid water 56 15
fluid water 57 15
fluid water 58 15
fluid water 59 15
fluid water 60 15
fluid water 61 15
fluid water 62 15
fluid water 63 15
fluid water 64 15
fluid water 65 15
fluid water 66 15
fluid water 67 15
fluid water 68 15
fluid water 69 15
fluid water 70 15
fluid water 71 15
fluid water 72 15
fluid water 73 15
fluid water 74 15
fluid water 75 15
fluid water 76 15
fluid water 77 15
fluid water 78 15
fluid water 79 15
fluid water 80 15
fluid water 81 15
fluid water 82 15
fluid water 83 15
fluid water 84 15
fluid water 85 15
fluid water 54 16
fluid water 55 16
fluid water 56 16
fluid water 57 16
fluid water 58 16
fluid water 59 16
fluid water 60 16
fluid water 61 16
fluid water 62 16
fluid water 63 16
fluid water 64 16
fluid water 65 16
fluid water 66 16
fluid water 67 16
fluid water 68 16
fluid water 69 16
fluid water 70 16
fluid water 71 16
fluid water 72 16
fluid water 73 16
fluid water 74 16
fluid water 75 16
fluid water 76 16
fluid water 77 16
fluid water 78 16
fluid water 79 16
fluid water 80 16
fluid water 81 16
fluid water 82 16
fluid water 83 16
fluid water 84 16
fluid water 85 16
fluid water 56 17
fluid water 57 17
fluid water 58 17
fluid water 59 17
fluid water 60 17
fluid water 61 17
fluid water 62 17
fluid water 63 17
fluid water 64 17
fluid water 65 17
fluid water 66 17
fluid water 67 17
fluid water 68 17
fluid water 69 17
fluid water 70 17
fluid water 71 17
fluid water 72 17
fluid water 73 17
fluid water 74 17
fluid water 75 17
fluid water 76 17
fluid water 77 17
fluid water 78 17
fluid water 79 17
fluid water 80 17
fluid water 81 17
fluid water 82 17
fluid water 83 17
fluid water 84 17
fluid water 85 17
fluid water 58 18
fluid water 59 18
fluid water 60 18
fluid water 61 18
fluid water 62 18
fluid water 63 18
fluid water 64 18
fluid water 65 18
fluid water 66 18
fluid water 67 18
fluid water 68 18
fluid water 69 18
fluid water 70 18
fluid water 71 18
fluid water 72 18
fluid water 73 18
fluid water 74 18
fluid water 75 18
fluid water 76 18
fluid water 77 18
fluid water 78 18
fluid water 79 18
fluid water 80 18
fluid water 81 18
fluid water 82 18
fluid water 83 18
fluid water 84 18
fluid water 85 18
fluid water 60 19
fluid water 61 19
fluid water 62 19
fluid water 63 19
fluid water 64 19
fluid water 65 19
fluid water 66 19
fluid water 67 19
fluid water 68 19
fluid water 69 19
fluid water 70 19
fluid water 71 19
fluid water 72 19
fluid water 73 19
fluid water 74 19
fluid water 75 19
fluid water 76 19
fluid water 77 19
fluid water 78 19
fluid water 79 19
fluid water 80 19
fluid water 81 19
fluid water 82 19
fluid water 83 19
fluid water 84 19
fluid water 85 19
fluid water 62 20
fluid water 63 20
fluid water 64 20
fluid water 65 20
fluid water 66 20
fluid water 67 20
fluid water 68 20
fluid water 69 20
fluid water 70 20
fluid water 71 20
fluid water 72 20
fluid water 73 20
fluid water 74 20
fluid water 75 20
fluid water 76 20
fluid water 77 20
fluid water 78 20
fluid water 79 20
fluid water 80 20
fluid water 81 20
fluid water 82 20
fluid water 83 20
fluid water 84 20
fluid water 85 20
fluid water 64 21
fluid water 65 21
fluid water 66 21
fluid water 67 21
fluid water 68 21
fluid water 69 21
fluid water 70 21
fluid water 71 21
fluid water 72 21
fluid water 73 21
fluid water 74 21
fluid water 75 21
fluid water 76 21
fluid water 77 21
fluid water 78 21
fluid water 79 21
fluid water 80 21
fluid water 81 21
fluid water 82 21
fluid water 83 21
fluid water 84 21
fluid water 85 21
element fish 60 5
element fish 70 5
element fish 80 5
element door 22 11
element sign_left 3 11
element sign_right 40 11
