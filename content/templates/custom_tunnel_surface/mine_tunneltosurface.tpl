# Tunnel to the surface (mine): from the surface a shaft with a ladder
# leads down to the chamber of the cave door.
name mine_tunneltosurface
anchor 32 9

fg # WOOD_PLANKS
fg H LADDER
fg b WOOD_BEAM
fg g STONE
bg c CLAY_WALL

foreground
...........................###########..........................
............................b.......b...........................
............................b.......b...........................
............................b.......b...........................
............................b.......b...........................
............................b.......b...........................
............................b.......b...........................
............................b.......b...........................
............................b.......b...........................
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
gggggggggggggggggg..b...........H...........b..ggggggggggggggggg
gggggggggggggggggg..b...........H...........b..ggggggggggggggggg
gggggggggggggggggg..b...........H...........b..ggggggggggggggggg
gggggggggggggggggg..b...........H...........b..ggggggggggggggggg
gggggggggggggggggg..b...........H...........b..ggggggggggggggggg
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

object wo/torch_wall 41 37
element door 24 3
element sign_left 3 35
element sign_right 60 35
