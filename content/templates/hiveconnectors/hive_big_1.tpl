# Hive passage, layout 1: husk hollows from the way in on the left to
# the way out on the right, egg chambers on the way.
name hive_big_1
anchor 50 15

fg E WEAVER_EGG
fg S HUSK
fg h HUSK_HARD
bg c HIVE_WALL
bg e HIVE_EGG_WALL

foreground
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSShSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSShSShSS....SShSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSShS.............hSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS..................ShSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS....................hSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS......................SShSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS.........................hSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSShSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS..........................hSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSShS..SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSh..........................SSSSSSSSSSSSSSSSSSSS
SSSSSSSSShS.....SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS..........................SSSSSSSSSShSSSSSSSSS
SSSSSSShS........SSSSSSSSSSSSSSSSSSSSSSShSShSSSSSSSSSS..........................SSSSSSSShS..SSSSSSSS
SSSSShS..........hSSSSSSSSSSShSShSSSSSh.....hSSSSSSSS...........................SSSSSShS.....SSSSSSS
SSSSS..............SSSSSSSS......hSSh.........SSSSS.............................SSSShS.......hSSSSSS
SSSS.................SSSSS.....................SSh...............................S............hSSSSS
SSS...................ShSS......................S........SShSShSShSShSShS.......................SSSS
SSSh....................h...............................SSSSSSSSSSSSSSSSSS.......................SSS
SSSS...................................................hSSSSSSSSSSSSSSSSSSSS.....................SSS
SSSS.................................................hSSSSSSSSSSSSSSSSSSSSSSS....................SSS
SSSSSShSShSShSShSSh.................................SSSSSSSSSSSSSSSSSSSSSSSSSSh..................SSS
SSSSSSSSSSSSSSSSSSSh...............................SSSSSSSSSSSSSSSSSSSSSSSSSSSSh................SSSS
SSSSSSSSSSSSSSSSSSSShS............................hSSSSSSSSSSSSSSSSSSSSSSSSSSSSShSShSShSShSShSShSSSS
SSSSSSSSSSSSSSSSSSSSSS...........................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSh..........................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSS.........E.......E........SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSShSShSShSShSShSShSShSShSShSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
end

background
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccceeeeecccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccceeeeeecccceeeeeeeeecccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccceeeeeeeeeeeeeeeeeeeeeccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccceeeeeeeeeeeeeeeeeeeeeecccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccceeeeeeeeeeeeeeeeeeeeeeecccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccceeeeeeeeeeeeeeeeeeeeecccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccceeeeeeeeeeeeeeeeeeccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccceeeeeeeeeeeeeeeecccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccceeeeeeeeeeeeeccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccceeeeeeeeeeecccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccecccccccceeeeeeeeeeecccccceccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccceecccccceeeeeeeeeeeccccceeccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccceeeeccceeeeeeeeeeeeeccceeeccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/husk_hanger 4 16
object wo/hive_hanger 11 12
object wo/husk_hanger 18 15
object wo/hive_hanger 25 18
object wo/husk_hanger 32 15
object wo/hive_hanger 39 14
object wo/husk_hanger 46 16
object wo/hive_hanger 53 14
object wo/hive_hanger 53 6
object wo/husk_hanger 60 5
object wo/hive_hanger 67 5
object wo/husk_hanger 74 8
object wo/hive_hanger 81 17
object wo/husk_hanger 88 14
object wo/hive_hanger 95 17
element cave_tunnel_door_in 10 10
element cave_tunnel_door_out 89 8
