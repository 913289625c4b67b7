# Tunnel to the surface (forest): from the surface a shaft with a ladder
# leads down to the chamber of the cave door.
name forest_tunneltosurface
anchor 32 16

fg * LEAVES
fg H LADDER
fg L LUMBER
fg g STONE
fg s SOIL
bg c CLAY_WALL

foreground
.........................................***....................
........................................*****...................
.....................***...............*******..................
....................*****.............*********.................
...................*******...........***********................
..................*********...............L.....................
.................***********..............L.....................
......................L...................L.....................
......................L...................L.....................
......................L...................L.....................
......................L...................L.....................
......................L...................L.....................
......................L...................L.....................
......................L...................L.....................
......................L...................L.....................
......................L...................L.....................
ssssssssssssssssssssssssssssssssHsssssssssssssssssssssssssssssss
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
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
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

object wo/torch_wall 20 44
object wo/torch_wall 41 44
element door 24 3
element sign_left 3 35
element sign_right 60 35
