# Wooden totem: a short carved post.
anchor 1 4

fg D WOOD_PLANKS_DECORATIVE
fg b BRANCH
bg z WOOD_HUT_ZIGZAG_WALL

foreground
bDb
...
...
...
.D.
end

background
.z.
.z.
.z.
.z.
.z.
end
