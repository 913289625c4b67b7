# Tunnel to the surface (cave): from the surface a shaft with a ladder
# leads down to the chamber of the cave door.
name cave_tunneltosurface
anchor 32 7

fg H LADDER
fg g STONE
bg c CLAY_WALL

foreground
.......................ggggggggggggggggggg......................
......................ggggggggggggggggggggg.....................
.....................ggggggggggggggggggggggg....................
.....................................gggggggg...................
...................g.................ggggggggg..................
..................gg.................gggggggggg.................
.................ggg............H....ggggggggggg................
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggg..H..ggggggggggggggggggggggggggggg
gggggggggggggggggg..............H..............ggggggggggggggggg
gggggggggggggggggg..............H..............ggggggggggggggggg
gggggggggggggggggg..............H..............ggggggggggggggggg
gggggggggggggggggg..............H..............ggggggggggggggggg
gggggggggggggggggg..............H..............ggggggggggggggggg
gggggggggggggggggg..............H..............ggggggggggggggggg
gggggggggggggggggg..............H..............ggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
end

background
.......................ccccccccccccccccccc......................
......................ccccccccccccccccccccc.....................
.....................ccccccccccccccccccccccc....................
....................ccccccccccccccccccccccccc...................
...................ccccccccccccccccccccccccccc..................
..................ccccccccccccccccccccccccccccc.................
.................ccccccccccccccccccccccccccccccc................
..............................ccccc.............................
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
end

object wo/torch_wall 20 35
object wo/torch_wall 41 35
element door 24 3
element sign_left 3 35
element sign_right 60 35
