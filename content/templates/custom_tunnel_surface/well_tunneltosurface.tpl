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
fluid water 18 38
fluid water 19 38
fluid water 20 38
fluid water 21 38
fluid water 22 38
element door 24 3
element sign_left 3 35
element sign_right 60 35
