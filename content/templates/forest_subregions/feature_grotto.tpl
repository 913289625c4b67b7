# Grotto: mossy caverns round a spring-fed pool, vines hanging from
# the roof.
name feature_grotto
anchor 41 12

fg M MOSS
fg S STONE
fg v VINE
bg c MOSS_WALL

foreground
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS..vSSSSSSSSSSSSSSSSSSSS...v...SSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS...v...v.SSSSSSSSSSSSSSSS..........v..SSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS.v..............SSSSSSSSSSSSSv..............SSS
SSSSSSSSSSS...vSSSSSSSSSSSSSSSS...v...................vSSSSSS.v.................SSS
SSSSSSSSSS.....vSSSSSSSSSSSv...........................v.S.v....................SSS
SSSSSSSSS.......v...vSSSS.......................................................SSS
SSSSSSSS.............vSS.......................................................MSSS
SSSSSSS...............SS.......................................................SSSS
SSSSSS................SS.......................................................SSSS
SSSSS...........................................................................SSS
SSSS.............................................................MMSMMSMMSMMSMMSSSS
SSS............................................................MMSSSSSSSSSSSSSSSSSS
SS............................................................MSSSSSSSSSSSSSSSSSSSS
SS..........................................................MSSSSSSSSSSSSSSSSSSSSSS
SSSMMSMMSMMSMMSMMSMMSMM....................................SSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSMSM................................MSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSMM............................MMSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSMSMMSMMS.............MSMMSMMSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS.............SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS.............SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMSMMSMMSMMSMSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
end

background
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/stone 2 16
object wo/stone 20 16
object wo/stone 29 19
object wo/stone 38 22
object wo/stone 47 22
object wo/stone 56 18
object wo/stone 65 12
object wo/moss_wall_edge_mushrooms_top 27 14
object wo/moss_wall_edge_mushrooms_top 39 14
object wo/moss_wall_edge_mushrooms_top 39 7
object wo/moss_wall_edge_mushrooms_top 51 14
object wo/moss_wall_edge_mushrooms_top 51 7
object wo/moss_wall_edge_mushrooms_top 75 7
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
element door 12 8
element door_2 72 12
