# Wooden totem: a pole with branch arms; only its foot blocks the way.
anchor 1 5

fg L WOOD_PLANKS
fg b BRANCH
bg w WOOD_WALL

foreground
.L.
bLb
...
...
...
.L.
end

background
.w.
.w.
.w.
.w.
.w.
.w.
end
