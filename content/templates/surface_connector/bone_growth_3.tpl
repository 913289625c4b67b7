# Bone growth: a skull on a heap.
anchor 1 2

fg B BONE
fg K BONE_SKULLS
fg c BONE_COVER

foreground
.c.
.K.
BBB
end
