# Ruins: a corner of a house, webs in it.
anchor 3 5

fg B STONE_BRICK
fg \ STONE_BRICK_SLOPE
fg c COBWEB
bg v STONE_WALL

foreground
......
......
.c....
......
B.....
BB\...
end

background
vvv...
vvvv..
vvvvv.
vvvvv.
vvvvvv
vvvvvv
end
