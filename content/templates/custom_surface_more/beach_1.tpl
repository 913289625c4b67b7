# Beach: a fisher's hut on the sand above a sea basin where fish
# swim.
name beach_1
anchor 45 17

fg # WOOD_PLANKS
fg R REDSTONE_ROOF_TILES
fg g SAND
bg c SANDSTONE_WALL
bg h WOOD_HUT_WALL

foreground
......................R...................................................................
.....................RRR..................................................................
....................RRRRR.................................................................
...................RRRRRRR................................................................
..................RRRRRRRRR...............................................................
.................RRRRRRRRRRR..............................................................
................RRRRRRRRRRRRR.............................................................
...............RRRRRRRRRRRRRRR............................................................
..............RRRRRRRRRRRRRRRRR...........................................................
.............RRRRRRRRRRRRRRRRRRR..........................................................
..............#################...........................................................
..............#...............#...........................................................
..............#...............#...........................................................
..........................................................................................
..........................................................................................
..........................................................................................
..........................................................................................
gggggggggggggggggggggggggggggggggggggggggggggg............................................
gggggggggggggggggggggggggggggggggggggggggggggggg..........................................
gggggggggggggggggggggggggggggggggggggggggggggggggg........................................
gggggggggggggggggggggggggggggggggggggggggggggggggggg......................................
gggggggggggggggggggggggggggggggggggggggggggggggggggggg....................................
gggggggggggggggggggggggggggggggggggggggggggggggggggggggg..................................
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggg................................
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg..............................
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg............................
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg..........................
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
end

background
..........................................................................................
..........................................................................................
..........................................................................................
..........................................................................................
..........................................................................................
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

object wo/torch_wall 17 13
object wo/torch_wall 23 13
fluid water 46 17
fluid water 47 17
fluid water 48 17
fluid water 49 17
fluid water 50 17
fluid water 51 17
fluid water 52 17
fluid water 53 17
fluid water 54 17
fluid water 55 17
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
fluid water 86 17
fluid water 87 17
fluid water 88 17
fluid water 89 17
fluid water 48 18
fluid water 49 18
fluid water 50 18
fluid water 51 18
fluid water 52 18
fluid water 53 18
fluid water 54 18
fluid water 55 18
fluid water 56 18
fluid water 57 18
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
fluid water 86 18
fluid water 87 18
fluid water 88 18
fluid water 89 18
fluid water 50 19
fluid water 51 19
fluid water 52 19
fluid water 53 19
fluid water 54 19
fluid water 55 19
fluid water 56 19
fluid water 57 19
fluid water 58 19
fluid water 59 19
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
fluid water 86 19
fluid water 87 19
fluid water 88 19
fluid water 89 19
fluid water 52 20
fluid water 53 20
fluid water 54 20
fluid water 55 20
fluid water 56 20
fluid water 57 20
fluid water 58 20
fluid water 59 20
fluid water 60 20
fluid water 61 20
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
fluid water 86 20
fluid water 87 20
fluid water 88 20
fluid water 89 20
fluid water 54 21
fluid water 55 21
fluid water 56 21
fluid water 57 21
fluid water 58 21
fluid water 59 21
fluid water 60 21
fluid water 61 21
fluid water 62 21
fluid water 63 21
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
fluid water 86 21
fluid water 87 21
fluid water 88 21
fluid water 89 21
fluid water 56 22
fluid water 57 22
fluid water 58 22
fluid water 59 22
fluid water 60 22
fluid water 61 22
fluid water 62 22
fluid water 63 22
fluid water 64 22
fluid water 65 22
fluid water 66 22
fluid water 67 22
fluid water 68 22
fluid water 69 22
fluid water 70 22
fluid water 71 22
fluid water 72 22
fluid water 73 22
fluid water 74 22
fluid water 75 22
fluid water 76 22
fluid water 77 22
fluid water 78 22
fluid water 79 22
fluid water 80 22
fluid water 81 22
fluid water 82 22
fluid water 83 22
fluid water 84 22
fluid water 85 22
fluid water 86 22
fluid water 87 22
fluid water 88 22
fluid water 89 22
fluid water 58 23
fluid water 59 23
fluid water 60 23
fluid water 61 23
fluid water 62 23
fluid water 63 23
fluid water 64 23
fluid water 65 23
fluid water 66 23
fluid water 67 23
fluid water 68 23
fluid water 69 23
fluid water 70 23
fluid water 71 23
fluid water 72 23
fluid water 73 23
fluid water 74 23
fluid water 75 23
fluid water 76 23
fluid water 77 23
fluid water 78 23
fluid water 79 23
fluid water 80 23
fluid water 81 23
fluid water 82 23
fluid water 83 23
fluid water 84 23
fluid water 85 23
fluid water 86 23
fluid water 87 23
fluid water 88 23
fluid water 89 23
fluid water 60 24
fluid water 61 24
fluid water 62 24
fluid water 63 24
fluid water 64 24
fluid water 65 24
fluid water 66 24
fluid water 67 24
fluid water 68 24
fluid water 69 24
fluid water 70 24
fluid water 71 24
fluid water 72 24
fluid water 73 24
fluid water 74 24
fluid water 75 24
fluid water 76 24
fluid water 77 24
fluid water 78 24
fluid water 79 24
fluid water 80 24
fluid water 81 24
fluid water 82 24
fluid water 83 24
fluid water 84 24
fluid water 85 24
fluid water 86 24
fluid water 87 24
fluid water 88 24
fluid water 89 24
fluid water 62 25
fluid water 63 25
fluid water 64 25
fluid water 65 25
fluid water 66 25
fluid water 67 25
fluid water 68 25
fluid water 69 25
fluid water 70 25
fluid water 71 25
fluid water 72 25
fluid water 73 25
fluid water 74 25
fluid water 75 25
fluid water 76 25
fluid water 77 25
fluid water 78 25
fluid water 79 25
fluid water 80 25
fluid water 81 25
fluid water 82 25
fluid water 83 25
fluid water 84 25
fluid water 85 25
fluid water 86 25
fluid water 87 25
fluid water 88 25
fluid water 89 25
fluid water 64 26
fluid water 65 26
fluid water 66 26
fluid water 67 26
fluid water 68 26
fluid water 69 26
fluid water 70 26
fluid water 71 26
fluid water 72 26
fluid water 73 26
fluid water 74 26
fluid water 75 26
fluid water 76 26
fluid water 77 26
fluid water 78 26
fluid water 79 26
fluid water 80 26
fluid water 81 26
fluid water 82 26
fluid water 83 26
fluid water 84 26
fluid water 85 26
fluid water 86 26
fluid water 87 26
fluid water 88 26
fluid water 89 26
element fish 60 5
element fish 70 5
element fish 80 5
element door 22 11
element sign_left 3 11
element sign_right 40 11
