# Tunnel to the surface (well): from the surface a shaft with a ladder
# leads down to the chamber of the cave door.
name well_tunneltosurface
anchor 32 7

fg H LADDER
fg R REDSTONE_ROOF_TILES
fg S STONE_BRICK
fg b WOOD_BEAM
fg g STONE
bg c CLAY_WALL

foreground
............................RRRRRRRRR...........................
.............................b.....b............................
.............................b.....b............................
.............................b.....b............................
.............................b.....b............................
.............................S.....S............................
.............................S.....S............................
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

object wo/torch_wall 20 35
object wo/torch_wall 41 35
fluid water 40 38
fluid water 41 38
fluid water 42 38
fluid water 43 38
fluid water 44 38
fluid water 45 38
element door 24 3
element sign_left 3 35
element sign_right 60 35
