# Lake cave: an underground lake under a mossy ledge, with a dry
# cave at each end.
name cave_lake
anchor 46 14

fg M MOSS
fg S STONE
bg c CLAY_WALL

foreground
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSS...SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS....SSSSSSSSSSSSS
SSSSSS............SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS...........SSSSSSS
SSSS................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS.............SSSSS
SSS...................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS...............SSS
SSS...................SSSSSSSSSSSSSS.........SSSSSSSSSSSSSSSSSSSSSSSSSS...................SS
SSS.........................SSSSSSS............SSSSSS...SSSSSSSSS.........................SS
SSSS............................S.........................SSS.............................SS
SSSSS......................................................S..............................SS
SSSSS.....................................................................................SS
SSSSSSSSSSSSSSSSSSSSS...................................................SSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSS.......................................SSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSS...MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM...SSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSS..........................................SSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSS..............................................SSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSS.................................................SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSS...................................................SSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSS.....................................................SSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSS......................................................SSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSS.......................................................SSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSS.......................................................SSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSS.......................................................SSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSS........................................................SSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSS........................................................SSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
end

background
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/glow_wyrm 10 4
object wo/stone_pile 18 11
object wo/glow_wyrm 18 5
object wo/stone_pile 26 25
object wo/glow_wyrm 26 16
object wo/stone_pile 26 12
object wo/glow_wyrm 26 8
object wo/stone_pile 34 25
object wo/glow_wyrm 34 15
object wo/stone_pile 34 13
object wo/glow_wyrm 34 9
object wo/stone_pile 42 25
object wo/glow_wyrm 42 15
object wo/stone_pile 42 13
object wo/glow_wyrm 42 7
object wo/stone_pile 50 25
object wo/glow_wyrm 50 15
object wo/stone_pile 50 13
object wo/glow_wyrm 50 9
object wo/stone_pile 58 25
object wo/glow_wyrm 58 15
object wo/stone_pile 58 13
object wo/glow_wyrm 58 10
object wo/stone_pile 66 25
object wo/glow_wyrm 66 15
object wo/stone_pile 66 12
object wo/glow_wyrm 66 8
object wo/stone_pile 74 25
object wo/glow_wyrm 74 18
object wo/stone_pile 74 11
object wo/glow_wyrm 74 4
object wo/glow_wyrm 82 4
fluid water 26 16
fluid water 27 16
fluid water 28 16
fluid water 29 16
fluid water 30 16
fluid water 31 16
fluid water 32 16
fluid water 33 16
fluid water 34 16
fluid water 35 16
fluid water 36 16
fluid water 37 16
fluid water 38 16
fluid water 39 16
fluid water 40 16
fluid water 41 16
fluid water 42 16
fluid water 43 16
fluid water 44 16
fluid water 45 16
fluid water 46 16
fluid water 47 16
fluid water 48 16
fluid water 49 16
fluid water 50 16
fluid water 51 16
fluid water 52 16
fluid water 53 16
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
fluid water 25 17
fluid water 26 17
fluid water 27 17
fluid water 28 17
fluid water 29 17
fluid water 30 17
fluid water 31 17
fluid water 32 17
fluid water 33 17
fluid water 34 17
fluid water 35 17
fluid water 36 17
fluid water 37 17
fluid water 38 17
fluid water 39 17
fluid water 40 17
fluid water 41 17
fluid water 42 17
fluid water 43 17
fluid water 44 17
fluid water 45 17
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
fluid water 24 18
fluid water 25 18
fluid water 26 18
fluid water 27 18
fluid water 28 18
fluid water 29 18
fluid water 30 18
fluid water 31 18
fluid water 32 18
fluid water 33 18
fluid water 34 18
fluid water 35 18
fluid water 36 18
fluid water 37 18
fluid water 38 18
fluid water 39 18
fluid water 40 18
fluid water 41 18
fluid water 42 18
fluid water 43 18
fluid water 44 18
fluid water 45 18
fluid water 46 18
fluid water 47 18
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
fluid water 24 19
fluid water 25 19
fluid water 26 19
fluid water 27 19
fluid water 28 19
fluid water 29 19
fluid water 30 19
fluid water 31 19
fluid water 32 19
fluid water 33 19
fluid water 34 19
fluid water 35 19
fluid water 36 19
fluid water 37 19
fluid water 38 19
fluid water 39 19
fluid water 40 19
fluid water 41 19
fluid water 42 19
fluid water 43 19
fluid water 44 19
fluid water 45 19
fluid water 46 19
fluid water 47 19
fluid water 48 19
fluid water 49 19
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
fluid water 23 20
fluid water 24 20
fluid water 25 20
fluid water 26 20
fluid water 27 20
fluid water 28 20
fluid water 29 20
fluid water 30 20
fluid water 31 20
fluid water 32 20
fluid water 33 20
fluid water 34 20
fluid water 35 20
fluid water 36 20
fluid water 37 20
fluid water 38 20
fluid water 39 20
fluid water 40 20
fluid water 41 20
fluid water 42 20
fluid water 43 20
fluid water 44 20
fluid water 45 20
fluid water 46 20
fluid water 47 20
fluid water 48 20
fluid water 49 20
fluid water 50 20
fluid water 51 20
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
fluid water 22 21
fluid water 23 21
fluid water 24 21
fluid water 25 21
fluid water 26 21
fluid water 27 21
fluid water 28 21
fluid water 29 21
fluid water 30 21
fluid water 31 21
fluid water 32 21
fluid water 33 21
fluid water 34 21
fluid water 35 21
fluid water 36 21
fluid water 37 21
fluid water 38 21
fluid water 39 21
fluid water 40 21
fluid water 41 21
fluid water 42 21
fluid water 43 21
fluid water 44 21
fluid water 45 21
fluid water 46 21
fluid water 47 21
fluid water 48 21
fluid water 49 21
fluid water 50 21
fluid water 51 21
fluid water 52 21
fluid water 53 21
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
fluid water 22 22
fluid water 23 22
fluid water 24 22
fluid water 25 22
fluid water 26 22
fluid water 27 22
fluid water 28 22
fluid water 29 22
fluid water 30 22
fluid water 31 22
fluid water 32 22
fluid water 33 22
fluid water 34 22
fluid water 35 22
fluid water 36 22
fluid water 37 22
fluid water 38 22
fluid water 39 22
fluid water 40 22
fluid water 41 22
fluid water 42 22
fluid water 43 22
fluid water 44 22
fluid water 45 22
fluid water 46 22
fluid water 47 22
fluid water 48 22
fluid water 49 22
fluid water 50 22
fluid water 51 22
fluid water 52 22
fluid water 53 22
fluid water 54 22
fluid water 55 22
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
fluid water 22 23
fluid water 23 23
fluid water 24 23
fluid water 25 23
fluid water 26 23
fluid water 27 23
fluid water 28 23
fluid water 29 23
fluid water 30 23
fluid water 31 23
fluid water 32 23
fluid water 33 23
fluid water 34 23
fluid water 35 23
fluid water 36 23
fluid water 37 23
fluid water 38 23
fluid water 39 23
fluid water 40 23
fluid water 41 23
fluid water 42 23
fluid water 43 23
fluid water 44 23
fluid water 45 23
fluid water 46 23
fluid water 47 23
fluid water 48 23
fluid water 49 23
fluid water 50 23
fluid water 51 23
fluid water 52 23
fluid water 53 23
fluid water 54 23
fluid water 55 23
fluid water 56 23
fluid water 57 23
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
fluid water 21 24
fluid water 22 24
fluid water 23 24
fluid water 24 24
fluid water 25 24
fluid water 26 24
fluid water 27 24
fluid water 28 24
fluid water 29 24
fluid water 30 24
fluid water 31 24
fluid water 32 24
fluid water 33 24
fluid water 34 24
fluid water 35 24
fluid water 36 24
fluid water 37 24
fluid water 38 24
fluid water 39 24
fluid water 40 24
fluid water 41 24
fluid water 42 24
fluid water 43 24
fluid water 44 24
fluid water 45 24
fluid water 46 24
fluid water 47 24
fluid water 48 24
fluid water 49 24
fluid water 50 24
fluid water 51 24
fluid water 52 24
fluid water 53 24
fluid water 54 24
fluid water 55 24
fluid water 56 24
fluid water 57 24
fluid water 58 24
fluid water 59 24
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
fluid water 21 25
fluid water 22 25
fluid water 23 25
fluid water 24 25
fluid water 25 25
fluid water 26 25
fluid water 27 25
fluid water 28 25
fluid water 29 25
fluid water 30 25
fluid water 31 25
fluid water 32 25
fluid water 33 25
fluid water 34 25
fluid water 35 25
fluid water 36 25
fluid water 37 25
fluid water 38 25
fluid water 39 25
fluid water 40 25
fluid water 41 25
fluid water 42 25
fluid water 43 25
fluid water 44 25
fluid water 45 25
fluid water 46 25
fluid water 47 25
fluid water 48 25
fluid water 49 25
fluid water 50 25
fluid water 51 25
fluid water 52 25
fluid water 53 25
fluid water 54 25
fluid water 55 25
fluid water 56 25
fluid water 57 25
fluid water 58 25
fluid water 59 25
fluid water 60 25
fluid water 61 25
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
element door 11 17
element door_2 81 17
