# Hive passage, layout 2: husk hollows from the way in on the left to
# the way out on the right, egg chambers on the way.
name hive_big_2
anchor 49 20

fg E WEAVER_EGG
fg H LADDER
fg S HUSK
fg h HUSK_HARD
bg c HIVE_WALL
bg e HIVE_EGG_WALL

foreground
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSShSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSh....SSSShSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSShS......S.....SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSS...............SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSh................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSS..................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSS..................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSShSSSSSSSSSSSS
SSS...................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSh....ShSSSSSSSS
SSS....................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSh..........SSSSSS
SSSS....................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS............SSSSS
SSSSSShSShSShSShS.........ShSShSShSShSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSh............SSSSS
SSSSSSSSSSSSSSSSSSS....H.......h......SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSShS.............hSSSS
SSSSSSSSSSSSSSSSSSSS...H...............SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS................hSSS
SSSSSSSSSSSSSSSSSSSSS..H...............SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS..................hSS
SSSSSSSSSSSSSSSSSSSSS..H...............SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS..H.................SS
SSSSSSSSSSSSSSSSSSSS...H...............SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS..H.................SS
SSSSSSSSSSSSSSSSSSh....H..............SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS.H.hSShSShSShSShSShSS
SSSSSSSSSSSSSSSSSS.....H..............SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS.H.SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSS......H..............hSSSSSSSSSSSSSSSSSSSSSSShSShSSSSSSSSSSSS.H.SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSS.......H...............hSSSSSSSSSSSSSShSShSShS.....SSSSSSSSSSS.H.SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSS.......H................hSSSSSSSSSSSSS..............SSSSSSSSSS.H.SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSS........H.................SSSSSSSSSSSS...............hSSSSSSSSS.H.SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSS........H.................ShSSSSSSSSS.................SSSSSSSSS.H.SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSS........H...................hSSSSSSSS.................SSSSSSS...H.SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSShSShSSSSShSShSShSS.........hSShSS...................SSSSSh....H.SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSh.........S.......................SSh......H.SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSh.................................S.......H.SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSh........................................H.SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSShS......................................H.SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS..................................hS.H.SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS................................SSS.H.SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS...............................SSSS.H.SSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS...............................SSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS..............E.....E..........SSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSShSShSShSShSShSShSShSShSShSShSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
end

background
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccceeeeceeeeeeccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccceeeeeeeeeeecccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccceeeeeeeeeeecccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccecccccceeeeeeeeeeecccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccceeccccceeeeeeeeeeeecccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccceeeccceeeeeeeeeeeeeccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccceeeeccceeeeeeeeeeeeeccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccceeeeeccceeeeeeeeeeeeeccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccceeeeeeccceeeeeeeeeccceecccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccceeeeeeccceeeeeeeecccccceccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccceeeeeeeccceeeeeeeecccccccecccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccceeeeeeeccceeeeeeeecccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccceeeeeeeccceeeeeeeeeccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/husk_hanger 3 8
object wo/hive_hanger 10 4
object wo/husk_hanger 17 21
object wo/husk_hanger 17 5
object wo/husk_hanger 31 15
object wo/hive_hanger 38 22
object wo/hive_hanger 38 15
object wo/husk_hanger 45 28
object wo/hive_hanger 52 25
object wo/husk_hanger 59 23
object wo/hive_hanger 66 22
object wo/husk_hanger 73 28
object wo/husk_hanger 87 10
object wo/hive_hanger 94 15
element cave_tunnel_door_in 9 28
element cave_tunnel_door_out 89 22
