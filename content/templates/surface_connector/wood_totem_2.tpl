# Wooden totem: a pole with a skull on top.
anchor 1 6

fg K BONE_SKULLS
fg L WOOD_PLANKS
fg b BRANCH
bg w WOOD_WALL

foreground
.K.
.L.
b.b
...
...
...
.L.
end

background
...
.w.
.w.
.w.
.w.
.w.
.w.
end
