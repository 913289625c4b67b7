# Bone growth: a low heap.
anchor 2 1

fg B BONE
fg K BONE_SKULLS
fg c BONE_COVER

foreground
.cc.
BKBB
end
